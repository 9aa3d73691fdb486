// TFileStream: the file stream, with the open and create modes the settings file uses, and
// the errors it raises. (The unit keeps its class library's name.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/Os.h"

// Read access to an existing file, shared with no other opener.
inline constexpr std::uint16_t fmOpenRead = 0x0000;
// Write access, the file created anew or emptied, shared with no other opener.
inline constexpr std::uint16_t fmCreate = 0xFF00;

// Raises EFOpenError or EFCreateError, as mode says: Cannot open/create file "%s". %s
[[noreturn]] void RaiseFileError(const std::string& fileName, std::uint16_t mode, const std::string& systemText);

// A created file that replaces a regular one is written beside it and moved into place by
// Close(), so a failed or interrupted save leaves the previous file whole and no reader sees
// half a file. What may not be replaced that way (the folder refuses it) is written in place or
// refused (see the choice in Classes.cpp). Opening never waits, for a FIFO or a device alike.
// Throws EFOpenError or EFCreateError ("Cannot open/create file "%s". %s").
class TFileStream {
 public:
  TFileStream(const std::string& fileName, std::uint16_t mode);
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Returns the number of bytes read: fewer than count only at the end of the file.
  std::size_t Read(void* buffer, std::size_t count);
  // Stores all of count bytes or throws.
  void Write(const void* buffer, std::size_t count);
  // Finishes the file; for a replacement this is when it replaces the old one.
  void Close();

 private:
  void OpenForSaving();
  // The folder refused the replacement, which is complete and still open, and the old file is
  // untouched: the replacement's bytes are written over the old file if it may be written;
  // result then says how that went.
  void WriteInPlaceInstead(Os::Result& result) const;
  // Lets go of the file; a replacement not yet moved into place goes with it.
  void Abandon();
  [[noreturn]] void ThrowError(const std::string& systemText) const;

  std::string FileName;
  std::uint16_t Mode;
  Os::FileHandle Handle = Os::InvalidFile;
  bool Replacing = false;
  std::string ReplacementTarget;  // the file a replacement goes over, symbolic links followed
  std::string ReplacementPath;    // the replacement's own name, empty while it has none
};
