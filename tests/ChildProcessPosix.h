// POSIX test helpers: running a piece of a test in a child process, as another user where
// permissions are the point, with a time limit for what might wait forever.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

// A user other than root for the object's lifetime: root ignores file permissions, so when the
// tests run as root a throwaway user is created (and removed after); otherwise the tests' own
// user is the one.
class TOtherUser {
 public:
  TOtherUser();
  ~TOtherUser();
  TOtherUser(const TOtherUser&) = delete;
  TOtherUser& operator=(const TOtherUser&) = delete;

  // Gives path to the user.
  void Own(const std::filesystem::path& path) const;
  uid_t Uid;
  gid_t Gid;

 private:
  std::string Name;  // empty when no user was created
};

// Runs body in a forked child, as user when one is given, and returns what body returned (an
// exception's message prefixed "exception: "), "signal N" when a signal ended the child, or
// "still running after N s" when it did not end within timeoutSeconds (it is then killed).
std::string RunInChild(const std::function<std::string()>& body, const TOtherUser* user = nullptr,
                       int timeoutSeconds = 10);
