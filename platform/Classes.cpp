#include "platform/Classes.h"

#include <utility>
#include <vector>

#include "platform/SysUtils.h"

namespace {

enum class TSaveMethod { Replace, WriteInPlace, Refuse };

// A rename replaces a file in one step, so a failed or killed save leaves the old file whole,
// but it puts a new file in the old one's place: only a regular file that the user may write,
// in a folder that takes a replacement, is replaced that way (keeping its permissions). A file
// he may not write is refused, as creating it anew would be. What is not a regular file (a
// device, a FIFO) is written in place, never replaced, and so is a writable file in a folder
// that takes no replacement: both as a plain create-and-truncate would. A folder may still
// refuse a replacement it seemed to take (a sticky folder, a full inode table); the save then
// falls back to writing in place too, before anything reached the file.
TSaveMethod ChooseSaveMethod(const Os::SaveTarget& target) {
  if (!target.Exists) return TSaveMethod::Replace;  // a new file; a closed folder refuses it
  if (target.Writer == Os::InvalidFile) return TSaveMethod::Refuse;
  if (target.Regular && target.FolderTakesReplacement) return TSaveMethod::Replace;
  return TSaveMethod::WriteInPlace;
}

// Copies all of from, from its start, over what to held: complete or an error.
void CopyInPlace(Os::FileHandle from, Os::FileHandle to, Os::Result& result) {
  Os::StartInPlace(to, result);
  if (result.Ok) Os::Rewind(from, result);
  std::vector<unsigned char> chunk(64 * 1024);
  while (result.Ok) {
    const std::size_t got = Os::Read(from, chunk.data(), chunk.size(), result);
    if (got == 0 || !result.Ok) break;
    Os::WriteAll(to, chunk.data(), got, result);
  }
  if (result.Ok) Os::FlushToDisk(to, result);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : FileName(fileName), Mode(mode) {
  if (Mode == fmCreate) {
    OpenForSaving();
    return;
  }
  Os::Result result;
  Handle = Os::OpenForReading(FileName, result);
  if (!result.Ok) ThrowError(result.Error);
}

void TFileStream::OpenForSaving() {
  const Os::SaveTarget target = Os::OpenSaveTarget(FileName);
  Os::Result result;
  switch (ChooseSaveMethod(target)) {
    case TSaveMethod::Refuse:
      ThrowError(target.Error);
    case TSaveMethod::WriteInPlace:
      Handle = target.Writer;
      Os::StartInPlace(Handle, result);
      break;
    case TSaveMethod::Replace:
      ReplacementTarget = Os::FollowLinks(FileName);
      Handle = Os::CreateReplacement(ReplacementTarget, ReplacementPath, result);
      if (!result.Ok && target.Writer != Os::InvalidFile) {
        // The folder refused the new file (no inode left, say), but the old one may be written.
        result = {};
        Handle = target.Writer;
        Os::StartInPlace(Handle, result);
        break;
      }
      Replacing = true;
      if (target.Writer != Os::InvalidFile) Os::Close(target.Writer);
      break;
  }
  if (result.Ok) return;
  Abandon();  // a constructor that throws runs no destructor
  ThrowError(result.Error);
}

TFileStream::~TFileStream() { Abandon(); }

void TFileStream::Abandon() {
  if (Handle == Os::InvalidFile) return;
  const Os::FileHandle file = std::exchange(Handle, Os::InvalidFile);
  if (Replacing) Os::DiscardReplacement(file, ReplacementPath);
  else Os::Close(file);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  Os::Result result;
  const std::size_t got = Os::Read(Handle, buffer, count, result);
  if (!result.Ok) ThrowError(result.Error);
  return got;
}

void TFileStream::Write(const void* buffer, std::size_t count) {
  Os::Result result;
  Os::WriteAll(Handle, buffer, count, result);
  if (!result.Ok) ThrowError(result.Error);
}

void TFileStream::Close() {
  if (Handle == Os::InvalidFile) return;
  Os::Result result;
  if (Mode == fmCreate) Os::FlushToDisk(Handle, result);
  if (Replacing && result.Ok) {
    Os::CommitReplacement(Handle, ReplacementPath, ReplacementTarget, result);
    if (result.Ok) Handle = Os::InvalidFile;
    else WriteInPlaceInstead(result);
  }
  Abandon();
  if (!result.Ok) ThrowError(result.Error);
}

void TFileStream::WriteInPlaceInstead(Os::Result& result) const {
  const Os::SaveTarget target = Os::OpenSaveTarget(FileName);
  if (target.Writer == Os::InvalidFile) return;  // the refusal stands
  // Only a regular file, as the save found: a FIFO put in its place meanwhile would wait.
  if (target.Regular) {
    Os::Result copied;
    CopyInPlace(Handle, target.Writer, copied);
    result = copied;
  }
  Os::Close(target.Writer);
}

void RaiseFileError(const std::string& fileName, std::uint16_t mode, const std::string& systemText) {
  const std::string message = "Cannot " + std::string(mode == fmCreate ? "create" : "open") + " file \"" +
                              fileName + "\". " + systemText;
  if (mode == fmCreate) throw EFCreateError(message);
  throw EFOpenError(message);
}

void TFileStream::ThrowError(const std::string& systemText) const { RaiseFileError(FileName, Mode, systemText); }
