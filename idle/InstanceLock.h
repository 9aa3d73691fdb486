// One glimmerdust-idle per session: a lock file in the user's runtime folder, named after the
// session's display, held for the program's life and holding its process id (which --disable
// reads to end it). The system lets it go with the process, however that ends.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

class TInstanceLock {
 public:
  // Takes this session's lock; nullptr when another process holds it (holder: its id, 0 while it
  // is still writing it) or when it cannot be made (error: why).
  static std::unique_ptr<TInstanceLock> Take(pid_t& holder, std::string& error);
  // The process that holds this session's lock now; 0 when none does.
  static pid_t Holder();
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

 private:
  explicit TInstanceLock(int fd) : FFd(fd) {}
  const int FFd;
};
