/*
 * Runs test code in a forked child and brings its answer back as text through a pipe, and supplies
 * a throwaway account when the tests run as root. The child takes on the given user's ids, runs
 * the body, writes the string and exits. The parent reads until end of file or the deadline, kills
 * a late child and reaps it before returning. The TOtherUser must stay alive during the call,
 * since its destructor removes the account.
 */
#include "ChildProcessPosix.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

TOtherUser::TOtherUser() : Uid(::getuid()), Gid(::getgid()) {
  // Name stays empty here, which tells Own and the destructor that there is nothing to do.
  if (::geteuid() != 0) return;
  Name = "gdtest" + std::to_string(::getpid());
  const std::string add =
      "useradd --system --no-create-home --user-group --shell /usr/sbin/nologin " + Name + " >/dev/null 2>&1";
  // Another useradd or userdel may hold the user database's lock for a moment.
  for (int attempt = 0; attempt < 50 && ::getpwnam(Name.c_str()) == nullptr; ++attempt) {
    // Fifty tries with 100 ms pauses wait about five seconds, plus the time the commands take.
    if (std::system(add.c_str()) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const passwd* entry = ::getpwnam(Name.c_str());
  if (entry == nullptr) {
    ADD_FAILURE() << "cannot create the user " << Name;
    Name.clear();
    return;
  }
  Uid = entry->pw_uid;
  Gid = entry->pw_gid;
}

TOtherUser::~TOtherUser() {
  if (Name.empty()) return;
  const std::string remove = "userdel " + Name + " >/dev/null 2>&1";
  for (int attempt = 0; attempt < 50 && std::system(remove.c_str()) != 0; ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// lchown changes a symbolic link itself, not what it points to.
void TOtherUser::Own(const std::filesystem::path& path) const {
  if (!Name.empty() && ::lchown(path.c_str(), Uid, Gid) != 0) ADD_FAILURE() << "cannot give " << path << " away";
}

namespace {

void WriteAllOf(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    // write may take only part of the text, so the next round goes on from done.
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body, const TOtherUser* user, int timeoutSeconds) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string answer;
    // Groups go before the user id: after setuid the process no longer has the right to change
    // them.
    if (user != nullptr && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user->Gid) != 0 || ::setuid(user->Uid) != 0)) {
      answer = "cannot become the other user";
    } else {
      try {
        answer = body();
      } catch (const std::exception& error) {
        answer = std::string("exception: ") + error.what();
      }
    }
    WriteAllOf(channel[1], answer);
    ::_exit(0);  // nothing of the test runner may run twice
  }
  ::close(channel[1]);
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool timedOut = false;
  for (;;) {
    // Computed anew each round, so neither arriving data nor an interrupted poll extends the
    // limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{channel[0], POLLIN, 0};
    const int ready = left.count() <= 0 ? 0 : ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      timedOut = true;
      break;
    }
    char chunk[512];
    const ssize_t got = ::read(channel[0], chunk, sizeof(chunk));
    // Zero is end of file, which can come only because the parent has closed its own copy of the
    // write end.
    if (got <= 0) break;
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  // Must precede waitpid, which would otherwise block on a child that never ends.
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (timedOut) return "still running after " + std::to_string(timeoutSeconds) + " s";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return answer;
}
