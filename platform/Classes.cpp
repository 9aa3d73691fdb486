#include "platform/Classes.h"

#include "platform/SysUtils.h"

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : FileName(fileName), Mode(mode) {
  Os::Result result;
  if (Mode == fmCreate)
    Handle = Os::CreateReplacement(Os::FollowLinks(FileName), ReplacementPath, result);
  else
    Handle = Os::OpenForReading(FileName, result);
  if (!result.Ok) ThrowError(result.Error);
}

TFileStream::~TFileStream() {
  if (Handle == Os::InvalidFile) return;
  Os::Close(Handle);
  if (Mode == fmCreate) Os::Remove(ReplacementPath);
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
  Os::Close(Handle);
  Handle = Os::InvalidFile;
  if (Mode != fmCreate) return;
  if (result.Ok) Os::Replace(ReplacementPath, Os::FollowLinks(FileName), result);
  if (!result.Ok) {
    Os::Remove(ReplacementPath);
    ThrowError(result.Error);
  }
}

void TFileStream::ThrowError(const std::string& systemText) const {
  const std::string message = "Cannot " + std::string(Mode == fmCreate ? "create" : "open") + " file \"" +
                              FileName + "\". " + systemText;
  if (Mode == fmCreate) throw EFCreateError(message);
  throw EFOpenError(message);
}
