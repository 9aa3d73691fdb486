#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

const char* PathDelimiters() { return "/"; }

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  if (::realpath("/proc/self/exe", buffer) != nullptr) return buffer;
  return {};
}

std::uint64_t HighResolutionCounter() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

FileHandle OpenForReading(const std::string& path, Result& result) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(result, errno);
  return fd;
}

FileHandle CreateReplacement(const std::string& target, std::string& replacementPath, Result& result) {
  replacementPath = target + ".XXXXXX";
  const int fd = ::mkstemp(replacementPath.data());
  if (fd < 0) {
    Fail(result, errno);
    return InvalidFile;
  }
  // mkstemp makes the file private; give it the permissions a newly created file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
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
  if (::fsync(static_cast<int>(file)) != 0) Fail(result, errno);
}

void Close(FileHandle file) { ::close(static_cast<int>(file)); }

void Replace(const std::string& replacement, const std::string& target, Result& result) {
  if (::rename(replacement.c_str(), target.c_str()) != 0) Fail(result, errno);
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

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

}  // namespace Os
