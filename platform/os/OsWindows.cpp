// The runtime's system services on Windows. Paths are UTF-8 here and UTF-16 at every call.
#include <string>

#include "platform/os/Os.h"
#include "platform/os/OsWindows.h"
#include "platform/os/Utf16.h"

#include "platform/os/WinHeaders.h"

#include <aclapi.h>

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

std::wstring FolderOf(const std::wstring& path) {
  const auto end = path.find_last_of(L"\\/");
  if (end == std::wstring::npos) return L".";
  return path.substr(0, end == 0 || path[end - 1] == L':' ? end + 1 : end);
}

bool IsDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

// Whether the folder's access list lets this user add a file. Where it cannot be told, the
// attempt to create one will.
bool MayCreateIn(const std::wstring& folder) {
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(folder.c_str(), parts, nullptr, 0, &size);
  std::string descriptor(size, '\0');
  HANDLE process = nullptr;
  HANDLE token = nullptr;
  if (size == 0 || !GetFileSecurityW(folder.c_str(), parts, descriptor.data(), size, &size) ||
      !OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process))
    return true;
  const bool impersonating = DuplicateToken(process, SecurityImpersonation, &token);
  CloseHandle(process);
  if (!impersonating) return true;
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
  PRIVILEGE_SET privileges{};
  DWORD privilegesSize = sizeof(privileges);
  DWORD granted = 0;
  BOOL allowed = TRUE;
  const bool checked =
      AccessCheck(descriptor.data(), token, FILE_ADD_FILE, &mapping, &privileges, &privilegesSize, &granted, &allowed);
  CloseHandle(token);
  return !checked || allowed;
}

// The replacement gets the old file's access list, so that it is as open or as closed as the
// file it replaces.
void CopyAccessList(const std::wstring& from, HANDLE to) {
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                            &descriptor) != ERROR_SUCCESS)
    return;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  const SECURITY_INFORMATION inheritance =
      (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
  SetSecurityInfo(to, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr, list, nullptr);
  LocalFree(descriptor);
}

// A replacement's name is the target's with this mark, the saving process's id and a number.
constexpr const char* LeftoverMark = ".~";

// Whether name is target's own with a replacement's mark: ".~<digits>-<digits>".
bool IsReplacementName(const std::wstring& name, const std::wstring& targetName) {
  const std::wstring prefix = targetName + Utf16(LeftoverMark);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::wstring rest = name.substr(prefix.size());
  const auto dash = rest.find(L'-');
  const auto digits = [](const std::wstring& text) {
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
  };
  return dash != std::wstring::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

// Windows files always have a name, so a save killed half-way leaves its replacement behind;
// the next save removes such files. One that a running save holds cannot be opened without
// sharing, and stays.
void RemoveLeftovers(const std::string& target) {
  const std::wstring wideTarget = Utf16(target);
  const auto nameStart = wideTarget.find_last_of(L"\\/");
  const std::wstring targetName = nameStart == std::wstring::npos ? wideTarget : wideTarget.substr(nameStart + 1);
  const std::wstring prefix = wideTarget.substr(0, wideTarget.size() - targetName.size());
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((wideTarget + Utf16(LeftoverMark) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IsReplacementName(found.cFileName, targetName))
      continue;
    const HANDLE leftover = CreateFileW((prefix + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (leftover != INVALID_HANDLE_VALUE) CloseHandle(leftover);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

const char* PathDelimiters() { return "\\/"; }

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ConfigFolders StandardConfigFolders() { return {}; }

void CreateFolders(const std::string& path, Result& result) {
  const std::wstring folder = Utf16(path);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) Fail(result, ERROR_DIRECTORY);
    return;
  }
  const std::wstring parent = FolderOf(folder);
  if (parent != folder) CreateFolders(Utf8(parent), result);
  if (result.Ok && !CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail(result, GetLastError());
}

std::string ExecutablePath(Result& result) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      Fail(result, GetLastError());
      return {};
    }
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

void* AllocatePages(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); }

void FreePages(void* memory, std::size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

FileHandle OpenForReading(const std::string& path, Result& result) {
  // Share mode 0: nobody else may open the file while we read it, nor we while they do.
  const HANDLE file =
      CreateFileW(Utf16(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(result, GetLastError());
  return FromHandle(file);
}

SaveTarget OpenSaveTarget(const std::string& path) {
  SaveTarget target;
  const std::wstring wide = Utf16(path);
  // Opened as a save opens it, without sharing; a device or pipe answers at once either way.
  const HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    target.Exists = error != ERROR_FILE_NOT_FOUND;
    target.Error = SystemErrorText(error);
    return target;
  }
  target.Exists = true;
  target.Regular = IsDiskFile(file);
  // Windows refuses to write a read-only file even to an administrator; Wine run as root
  // would not, so the attribute is asked for.
  BY_HANDLE_FILE_INFORMATION information{};
  if (target.Regular && GetFileInformationByHandle(file, &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    CloseHandle(file);
    target.Error = SystemErrorText(ERROR_ACCESS_DENIED);
    return target;
  }
  target.Writer = FromHandle(file);
  if (target.Regular) target.FolderTakesReplacement = MayCreateIn(FolderOf(Utf16(FollowLinks(path))));
  return target;
}

void StartInPlace(FileHandle file, Result& result) {
  if (IsDiskFile(ToHandle(file)) && !SetEndOfFile(ToHandle(file))) Fail(result, GetLastError());
}

FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result) {
  RemoveLeftovers(target);
  const std::wstring wideTarget = Utf16(target);
  // The old file's hidden and system marks go over to the replacement.
  const DWORD old = GetFileAttributesW(wideTarget.c_str());
  const DWORD kept = old == INVALID_FILE_ATTRIBUTES ? 0 : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  // In the target's folder, so that moving it into place never crosses volumes. Held from its
  // creation until it is in place or gone, sharing only its renaming: the mark of a running save.
  for (unsigned attempt = 0;; ++attempt) {
    replacementPath = target + LeftoverMark + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    const HANDLE file = CreateFileW(Utf16(replacementPath).c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                                    FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      if (old != INVALID_FILE_ATTRIBUTES) CopyAccessList(wideTarget, file);
      return FromHandle(file);
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
      Fail(result, error);
      return InvalidFile;
    }
  }
}

void CommitReplacement(FileHandle file, std::string& replacementPath, const std::string& target, Result& result) {
  // Moved while still held, so that no other save takes it for a leftover meanwhile. Fails while
  // another opener holds the target without sharing its deletion.
  if (!MoveFileExW(Utf16(replacementPath).c_str(), Utf16(target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(result, GetLastError());
    return;
  }
  CloseHandle(ToHandle(file));
}

void DiscardReplacement(FileHandle file, const std::string& replacementPath) {
  CloseHandle(ToHandle(file));
  DeleteFileW(Utf16(replacementPath).c_str());
}

void Rewind(FileHandle file, Result& result) {
  if (SetFilePointer(ToHandle(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) Fail(result, GetLastError());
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
  // On a pipe, flushing would wait until the other end has read everything.
  if (IsDiskFile(ToHandle(file)) && !FlushFileBuffers(ToHandle(file))) Fail(result, GetLastError());
}

void Close(FileHandle file) { CloseHandle(ToHandle(file)); }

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
