#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os/Os.h"

namespace Os {

namespace {

void Fail(Result& result, int error) {
  result.Ok = false;
  result.Error = std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opening never waits (a FIFO without a writer or reader would wait forever), and a terminal
// never becomes the program's own.
constexpr int NoWaiting = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Gives an unnamed file (O_TMPFILE) a name of its own beside target, or target's own name when
// that is free (a folder that takes new files but lets no name go, append-only, takes it then):
// straight from the descriptor where the process may (root), through /proc otherwise.
bool LinkUnnamed(int file, const std::string& target, std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(file);
  for (int attempt = -1; attempt < 100; ++attempt) {
    name = attempt < 0 ? target : target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::linkat(file, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == ENOENT && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A folder where names may be added but never taken away (chattr +a): a replacement's own name
// could not go again, whether the move over the old file succeeded or not.
bool AppendOnly(const std::string& folder) {
  struct statx info {};
  return ::statx(AT_FDCWD, folder.c_str(), 0, 0, &info) == 0 && (info.stx_attributes_mask & STATX_ATTR_APPEND) != 0 &&
         (info.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Root keeps the old owner and group; any other user keeps the group where he belongs to it.
// False when the replacement stays the saving user's own.
bool KeepOwner(int file, const struct stat& old) {
  return ::fchown(file, old.st_uid, old.st_gid) == 0 || ::fchown(file, static_cast<uid_t>(-1), old.st_gid) == 0;
}

}  // namespace

const char* PathDelimiters() { return "/"; }

bool FileExists(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno != ENOENT && errno != ENOTDIR;
  return !S_ISDIR(info.st_mode);
}

// The XDG base directories take only absolute paths: a relative one (GLib passes it on as it
// is) would put the settings in whatever folder the program started from, where a run from
// elsewhere never finds them. The user's folder falls back to ~/.config, and the machine's to
// /etc/xdg when none of the variable's entries is absolute, as for an unset variable.
ConfigFolders StandardConfigFolders() {
  ConfigFolders folders;
  const gchar* user = g_get_user_config_dir();
  folders.User = g_path_is_absolute(user) ? user : std::string(g_get_home_dir()) + "/.config";
  for (const gchar* const* folder = g_get_system_config_dirs(); *folder != nullptr; ++folder) {
    if (g_path_is_absolute(*folder)) folders.Machine.emplace_back(*folder);
  }
  if (folders.Machine.empty()) folders.Machine.emplace_back("/etc/xdg");
  return folders;
}

void CreateFolders(const std::string& path, Result& result) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) Fail(result, ENOTDIR);
    return;
  }
  const std::string parent = FolderOf(path);
  if (parent != path) CreateFolders(parent, result);
  if (!result.Ok) return;
  // Another process may make it in between: a folder there is what was wanted.
  if (::mkdir(path.c_str(), 0700) != 0 && !(errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    Fail(result, errno);
}

std::string ExecutablePath(Result& result) {
  // The link's text is the path, however long; the system refuses (ENAMETOOLONG) beyond PATH_MAX.
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      Fail(result, errno);
      return {};
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::uint64_t HighResolutionCounter() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

void* AllocatePages(std::size_t size) {
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory != MAP_FAILED ? memory : nullptr;
}

void FreePages(void* memory, std::size_t size) { ::munmap(memory, size); }

FileHandle OpenForReading(const std::string& path, Result& result) {
  const int fd = ::open(path.c_str(), O_RDONLY | NoWaiting);
  if (fd < 0) {
    Fail(result, errno);
    return InvalidFile;
  }
  // A file is read from its start, which a FIFO or socket does not have: the system's answer to
  // seeking one says so.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    ::close(fd);
    Fail(result, ESPIPE);
    return InvalidFile;
  }
  return fd;
}

SaveTarget OpenSaveTarget(const std::string& path) {
  SaveTarget target;
  const int fd = ::open(path.c_str(), O_WRONLY | NoWaiting);
  if (fd < 0) {
    // Nothing there (a dangling link included): the save creates it.
    target.Exists = errno != ENOENT;
    target.Error = std::strerror(errno);
    return target;
  }
  struct stat info {};
  ::fstat(fd, &info);
  target.Exists = true;
  target.Regular = S_ISREG(info.st_mode);
  target.Writer = fd;
  if (target.Regular) {
    const std::string folder = FolderOf(FollowLinks(path));
    target.FolderTakesReplacement =
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 && !AppendOnly(folder);
  }
  return target;
}

void StartInPlace(FileHandle file, Result& result) {
  const int fd = static_cast<int>(file);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    Fail(result, errno);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result) {
  replacementPath.clear();
  int fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a named one, removed on every failure path.
    replacementPath = target + ".XXXXXX";
    fd = ::mkostemp(replacementPath.data(), O_CLOEXEC);
    if (fd < 0) replacementPath.clear();
  }
  if (fd < 0) {
    Fail(result, errno);
    return InvalidFile;
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    KeepOwner(fd, old);
    ::fchmod(fd, old.st_mode & 0777);
  } else if (!replacementPath.empty()) {
    // mkostemp makes the file private; give it the permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return fd;
}

void CommitReplacement(FileHandle file, std::string& replacementPath, const std::string& target, Result& result) {
  const int fd = static_cast<int>(file);
  // An unnamed file needs a name for rename. Between the two steps the program does not stop for
  // a signal it may catch, so only a kill can leave that name behind.
  sigset_t all, previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::string name = replacementPath;
  if (name.empty() && !LinkUnnamed(fd, target, name)) {
    Fail(result, errno);
    name.clear();
  }
  if (result.Ok && name != target && ::rename(name.c_str(), target.c_str()) != 0) {
    Fail(result, errno);
    replacementPath = ::unlink(name.c_str()) == 0 ? std::string() : name;
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (result.Ok) ::close(fd);
}

void DiscardReplacement(FileHandle file, const std::string& replacementPath) {
  ::close(static_cast<int>(file));
  if (!replacementPath.empty()) ::unlink(replacementPath.c_str());
}

void Rewind(FileHandle file, Result& result) {
  if (::lseek(static_cast<int>(file), 0, SEEK_SET) != 0) Fail(result, errno);
}

std::size_t Read(FileHandle file, void* buffer, std::size_t size, Result& result) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(static_cast<int>(file), static_cast<char*>(buffer) + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Fail(result, errno);
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void WriteAll(FileHandle file, const void* buffer, std::size_t size, Result& result) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(static_cast<int>(file), static_cast<const char*>(buffer) + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that stores nothing without an error code means the device is full.
      Fail(result, put < 0 ? errno : ENOSPC);
      return;
    }
    done += static_cast<std::size_t>(put);
  }
}

void FlushToDisk(FileHandle file, Result& result) {
  if (::fsync(static_cast<int>(file)) != 0 && errno != EINVAL) Fail(result, errno);  // EINVAL: a device or FIFO
}

void Close(FileHandle file) { ::close(static_cast<int>(file)); }

std::string FollowLinks(const std::string& path) {
  // Links may dangle (the file is about to be created), so they are read, not resolved.
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof(target) - 1);
    if (length < 0) break;
    const std::string next(target, static_cast<std::size_t>(length));
    const auto slash = current.find_last_of('/');
    current = next.front() == '/' || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
  }
  return current;
}

namespace {

volatile sig_atomic_t NotedStopSignal = 0;

}  // namespace

void NoteStopSignal(int signal) { NotedStopSignal = signal; }

void EndByNotedStopSignal() {
  const int signal = NotedStopSignal;
  if (signal == 0) return;
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // GLib's handler may have left it blocked.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace Os
