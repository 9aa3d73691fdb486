#include "platform/Classes.h"

#include <utility>

#include "platform/SysUtils.h"

namespace {

enum class TSaveMethod { Replace, WriteInPlace, Refuse };

// A rename replaces a file in one step, so a failed or killed save leaves the old file whole,
// but it puts a new file in the old one's place: only a regular file that the user may write,
// in a folder where he may make files, is replaced that way (keeping its permissions). A file
// he may not write is refused, as creating it anew would be. What is not a regular file (a
// device, a FIFO) is written in place, never replaced, and so is a writable file in a folder
// closed to new files: both as a plain create-and-truncate would.
TSaveMethod ChooseSaveMethod(const Os::SaveTarget& target) {
  if (!target.Exists) return TSaveMethod::Replace;  // a new file; a closed folder refuses it
  if (target.Writer == Os::InvalidFile) return TSaveMethod::Refuse;
  if (target.Regular && target.FolderMayCreate) return TSaveMethod::Replace;
  return TSaveMethod::WriteInPlace;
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
      if (target.Writer != Os::InvalidFile) Os::Close(target.Writer);
      Replacing = true;
      ReplacementTarget = Os::FollowLinks(FileName);
      Handle = Os::CreateReplacement(ReplacementTarget, ReplacementPath, result);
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
  if (Replacing && result.Ok)
    Os::CommitReplacement(std::exchange(Handle, Os::InvalidFile), ReplacementPath, ReplacementTarget, result);
  else Abandon();
  if (!result.Ok) ThrowError(result.Error);
}

void RaiseFileError(const std::string& fileName, std::uint16_t mode, const std::string& systemText) {
  const std::string message = "Cannot " + std::string(mode == fmCreate ? "create" : "open") + " file \"" +
                              fileName + "\". " + systemText;
  if (mode == fmCreate) throw EFCreateError(message);
  throw EFOpenError(message);
}

void TFileStream::ThrowError(const std::string& systemText) const { RaiseFileError(FileName, Mode, systemText); }
