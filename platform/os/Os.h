// The few operating-system services the runtime needs, one implementation per OS.
// Failures come back as the system's own error text, never as exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Os {

// Characters that separate folders in a path.
const char* PathDelimiters();

// True when a file (symbolic links followed) is at path, or may be: on POSIX only "no such
// file" (a dangling link included) counts as none, so that a file behind a folder the user may
// not search, or a loop of links, is reported when it is read, not taken for a missing one.
bool FileExists(const std::string& path);

struct Result {
  bool Ok = true;
  std::string Error;  // the system's error text when !Ok
};

// Full path of the running program, symbolic links resolved; empty, with the reason, when the
// system cannot tell it.
std::string ExecutablePath(Result& result);

// Where the system keeps settings apart from programs: the user's own folder (where they are
// saved) and the machine's, most important first. On Linux the XDG base directories as GLib
// gives them, less what the XDG Base Directory standard calls invalid (an empty or relative
// path); none on Windows, where settings live beside the program.
struct ConfigFolders {
  std::string User;
  std::vector<std::string> Machine;
};
ConfigFolders StandardConfigFolders();

// Makes the folder path and each missing folder above it, the new ones open to the user alone.
void CreateFolders(const std::string& path, Result& result);

// A fast-moving counter for seeding the random source.
std::uint64_t HighResolutionCounter();

using FileHandle = std::intptr_t;
inline constexpr FileHandle InvalidFile = -1;

// Opens an existing file for reading, shared with nobody where the OS supports it, without
// waiting: a POSIX FIFO or socket fails at once, and so does a read that would wait for a device.
FileHandle OpenForReading(const std::string& path, Result& result);

// What a save finds at its path before it chooses how to write there.
struct SaveTarget {
  bool Exists = false;
  bool Regular = false;          // a file on disk, not a device, FIFO, socket or folder
  // The folder looks as if it takes a new file in this one's place (known for regular files):
  // the user may make one there, and a name made there may go again (not an append-only folder).
  bool FolderTakesReplacement = false;
  // The existing file opened for writing in place, neither emptied nor waited for; InvalidFile
  // when there is none or the user may not write it (Error then says why).
  FileHandle Writer = InvalidFile;
  std::string Error;
};
SaveTarget OpenSaveTarget(const std::string& path);

// Prepares a Writer for writing from the start: a regular file is emptied; writes may then
// wait for a device or a FIFO's reader as they would for any writer.
void StartInPlace(FileHandle file, Result& result);

// Creates a new, empty file in target's folder, open for writing and reading back, that will
// later replace target, with target's permissions (and owner, where the process may set it).
// replacementPath is its name, or empty while the file has none (it then vanishes by itself if
// the program dies). On Windows, what killed saves left beside target goes first.
FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result);

// Moves the replacement over target in one step, readers seeing the old file or the new one,
// and closes it. On failure target is untouched and the replacement stays open, to be read
// back or discarded.
void CommitReplacement(FileHandle file, std::string& replacementPath, const std::string& target, Result& result);

// Closes the replacement and removes what there is of it.
void DiscardReplacement(FileHandle file, const std::string& replacementPath);

// Moves to the start of a file on disk, to read it again.
void Rewind(FileHandle file, Result& result);

// Reads up to size bytes; returns how many arrived (fewer only at the end of the file).
std::size_t Read(FileHandle file, void* buffer, std::size_t size, Result& result);

// Writes all of size bytes or fails.
void WriteAll(FileHandle file, const void* buffer, std::size_t size, Result& result);

// Makes the written bytes durable before the file is moved into place; a device or FIFO has
// nothing to make durable.
void FlushToDisk(FileHandle file, Result& result);

void Close(FileHandle file);

// Zeroed memory of its own from the system, given back to it whole when freed, where a heap
// may keep a large block that went (a bitmap of another size comes next); nullptr when there is
// none.
void* AllocatePages(std::size_t size);
void FreePages(void* memory, std::size_t size);

// The final target of a path that is a symbolic link; the path itself otherwise.
std::string FollowLinks(const std::string& path);

#ifndef _WIN32
// A signal that asked the program to stop (SIGTERM, SIGINT, SIGHUP) and that it caught to end
// cleanly: once it has, it ends by that same signal, so that whoever started it sees how it
// ended (a screen-saver host logs any other end as abnormal).
void NoteStopSignal(int signal);
// Ends the process by the noted signal, with the signal's default action; returns when no
// signal was noted.
void EndByNotedStopSignal();
#endif

}  // namespace Os
