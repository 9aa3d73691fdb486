/*
 * Keeps one instance per session by an exclusive flock on a file in the runtime folder. Take opens
 * the file, locks it without waiting and then writes its process id; Holder probes the same path
 * and reads the id when the lock is refused. The lock belongs to the open descriptor in FFd, so
 * the object's destructor lets it go, while the file stays behind for the next run.
 */
#include "idle/InstanceLock.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// The display names the session: WAYLAND_DISPLAY where set, else DISPLAY; a full path becomes
// one file name.
std::string LockPath() {
  const char* display = g_getenv("WAYLAND_DISPLAY");
  if (display == nullptr) display = g_getenv("DISPLAY");
  std::string name = display != nullptr ? display : "none";
  for (char& c : name) {
    // With WAYLAND_DISPLAY=/run/user/1000/wayland-1 the name becomes _run_user_1000_wayland-1,
    // with no slash left to act as a folder.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  }
  gchar* path = g_build_filename(g_get_user_runtime_dir(), ("glimmerdust-idle-" + name + ".lock").c_str(), nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

pid_t ReadPid(int fd) {
  char text[32] = {};
  // One byte of the zeroed buffer stays unread, so strtol finds the text's end.
  const ssize_t length = pread(fd, text, sizeof text - 1, 0);
  if (length <= 0) return 0;
  return static_cast<pid_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

std::unique_ptr<TInstanceLock> TInstanceLock::Take(pid_t& holder, std::string& error) {
  holder = 0;
  const std::string path = LockPath();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "Cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    holder = ReadPid(fd);
    close(fd);
    return nullptr;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied only once the lock is held: a refused start must still find the holder's id in the
  // file.
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    error = "Cannot write " + path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TInstanceLock>(new TInstanceLock(fd));
}

pid_t TInstanceLock::Holder() {
  const int fd = open(LockPath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  pid_t holder = 0;
  // A shared lock, so that two probes at once do not take each other for the holder.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) holder = ReadPid(fd);
  close(fd);
  return holder;
}

TInstanceLock::~TInstanceLock() { close(FFd); }
