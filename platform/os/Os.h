// The few operating-system services the runtime needs, one implementation per OS.
// Failures come back as the system's own error text, never as exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Os {

// Characters that separate folders in a path.
const char* PathDelimiters();

bool FileExists(const std::string& path);

// Full path of the running program, symbolic links resolved.
std::string ExecutablePath();

// A fast-moving counter for seeding the random source.
std::uint64_t HighResolutionCounter();

using FileHandle = std::intptr_t;
inline constexpr FileHandle InvalidFile = -1;

struct Result {
  bool Ok = true;
  std::string Error;  // the system's error text when !Ok
};

// Opens an existing file for reading, shared with nobody where the OS supports it.
FileHandle OpenForReading(const std::string& path, Result& result);

// Creates a new, empty file in target's folder that will later replace target.
FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result);

// Reads up to size bytes; returns how many arrived (fewer only at the end of the file).
std::size_t Read(FileHandle file, void* buffer, std::size_t size, Result& result);

// Writes all of size bytes or fails.
void WriteAll(FileHandle file, const void* buffer, std::size_t size, Result& result);

// Makes the written bytes durable before the file is moved into place.
void FlushToDisk(FileHandle file, Result& result);

void Close(FileHandle file);

// Moves replacement over target in one step: readers see the old file or the new one.
void Replace(const std::string& replacement, const std::string& target, Result& result);

void Remove(const std::string& path);

// The final target of a path that is a symbolic link; the path itself otherwise.
std::string FollowLinks(const std::string& path);

}  // namespace Os
