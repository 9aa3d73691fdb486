// The runtime's system services on Windows. Paths are UTF-8 here and UTF-16 at every call.
#include <string>

#include "platform/os/Os.h"
#include "platform/os/OsWindows.h"
#include "platform/os/Utf16.h"

#include "platform/os/WinHeaders.h"

namespace Os {

namespace {

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileHandle FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? InvalidFile : reinterpret_cast<FileHandle>(handle);
}

}  // namespace

// The system's own sentence, without the line break and full stop it ends with: the error
// display adds its own full stop.
std::string SystemErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length != 0 ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ' ||
                              message.back() == L'.'))
    message.pop_back();
  if (message.empty()) return "System error " + std::to_string(code);
  return Utf8(message);
}

namespace {

void Fail(Result& result, DWORD code) {
  result.Ok = false;
  result.Error = SystemErrorText(code);
}

}  // namespace

const char* PathDelimiters() { return "\\/"; }

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::uint64_t HighResolutionCounter() {
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter) && counter.QuadPart != 0) return static_cast<std::uint64_t>(counter.QuadPart);
  return GetTickCount();
}

FileHandle OpenForReading(const std::string& path, Result& result) {
  // Share mode 0: nobody else may open the file while we read it, nor we while they do.
  const HANDLE file =
      CreateFileW(Utf16(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(result, GetLastError());
  return FromHandle(file);
}

FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result) {
  // In the target's folder, so that moving it into place never crosses volumes.
  for (unsigned attempt = 0;; ++attempt) {
    replacementPath = target + ".~" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    const HANDLE file = CreateFileW(Utf16(replacementPath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return FromHandle(file);
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
      Fail(result, error);
      return InvalidFile;
    }
  }
}

std::size_t Read(FileHandle file, void* buffer, std::size_t size, Result& result) {
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    if (!ReadFile(ToHandle(file), static_cast<char*>(buffer) + done, static_cast<DWORD>(size - done), &got, nullptr)) {
      Fail(result, GetLastError());
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void WriteAll(FileHandle file, const void* buffer, std::size_t size, Result& result) {
  std::size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    if (!WriteFile(ToHandle(file), static_cast<const char*>(buffer) + done, static_cast<DWORD>(size - done), &put,
                   nullptr)) {
      Fail(result, GetLastError());
      return;
    }
    // Storing nothing without an error means the disk is full.
    if (put == 0) {
      Fail(result, ERROR_DISK_FULL);
      return;
    }
    done += put;
  }
}

void FlushToDisk(FileHandle file, Result& result) {
  if (!FlushFileBuffers(ToHandle(file))) Fail(result, GetLastError());
}

void Close(FileHandle file) { CloseHandle(ToHandle(file)); }

void Replace(const std::string& replacement, const std::string& target, Result& result) {
  // Fails while another opener holds the target without sharing: the save is then refused.
  if (!MoveFileExW(Utf16(replacement).c_str(), Utf16(target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail(result, GetLastError());
}

void Remove(const std::string& path) { DeleteFileW(Utf16(path).c_str()); }

std::string FollowLinks(const std::string& path) {
  const std::wstring wide = Utf16(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;  // a dangling link: the link itself is replaced
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  if (length >= target.size()) {
    target.resize(length);
    length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= target.size()) return path;
  target.resize(length);
  // The answer comes as \\?\C:\...; the program's paths carry no such prefix.
  if (target.rfind(L"\\\\?\\", 0) == 0 && target.rfind(L"\\\\?\\UNC\\", 0) != 0) target.erase(0, 4);
  return Utf8(target);
}

}  // namespace Os
