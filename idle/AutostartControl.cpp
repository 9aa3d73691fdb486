#include "idle/AutostartControl.h"

#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "idle/Autostart.h"
#include "idle/InstanceLock.h"
#include "idle/ProgramFile.h"
#include "idle/Say.h"

namespace {

// How long a glimmerdust-idle has to end, or to start: it does either at once.
constexpr int WaitMilliseconds = 5000;
constexpr int StepMilliseconds = 50;

std::string ThisProgram() {
  const std::string self = ProgramFile();
  return !self.empty() ? self : "glimmerdust-idle";
}

// What the entry runs: the name alone where the path finds this very program (an installed
// one), else its full path.
std::string EntryProgram() {
  const std::string self = ThisProgram();
  gchar* found = g_find_program_in_path("glimmerdust-idle");
  char* resolved = found != nullptr ? realpath(found, nullptr) : nullptr;
  const bool onPath = resolved != nullptr && self == resolved;
  std::free(resolved);
  g_free(found);
  return onPath ? "glimmerdust-idle" : self;
}

// Ends this session's glimmerdust-idle and waits for it to go; its process id, 0 for none.
pid_t EndRunning() {
  const pid_t running = TInstanceLock::Holder();
  if (running <= 0) return 0;
  kill(running, SIGTERM);
  for (int waited = 0; waited < WaitMilliseconds && TInstanceLock::Holder() != 0; waited += StepMilliseconds)
    g_usleep(StepMilliseconds * 1000);
  return running;
}

// The new process keeps a terminal or file for its messages, but no pipe: whoever reads the
// command's output would wait for its end as long as the session lasts.
bool ErrorsToAPipe() {
  struct stat status {};
  return fstat(STDERR_FILENO, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

void NewSession(gpointer) { setsid(); }

}  // namespace

int EnableAutostart(unsigned seconds) {
  std::string error;
  if (!WriteAutostartEntry(AutostartEntryText(EntryProgram(), seconds), error)) {
    Say(error);
    return 1;
  }
  Tell("starts with every session now: " + AutostartEntryPath());
  EndRunning();

  // A process of its own session: the terminal that ran --enable may close.
  const std::string self = ThisProgram();
  const std::string time = std::to_string(seconds);
  gchar* argv[] = {const_cast<gchar*>(self.c_str()), const_cast<gchar*>(time.c_str()), nullptr};
  GPid pid = 0;
  GError* failure = nullptr;
  int flags = G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL;
  if (ErrorsToAPipe()) flags |= G_SPAWN_STDERR_TO_DEV_NULL;
  if (!g_spawn_async(nullptr, argv, nullptr, static_cast<GSpawnFlags>(flags), NewSession, nullptr, &pid, &failure)) {
    Say("Cannot start " + self + ": " + failure->message);
    g_error_free(failure);
    return 1;
  }
  for (int waited = 0; waited < WaitMilliseconds; waited += StepMilliseconds) {
    if (TInstanceLock::Holder() == pid) {
      Tell("runs now " + ProcessInBrackets(pid) + ": the saver starts after " + time + " s without input");
      return 0;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // It said why on standard error; stepping aside for another host is no failure.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    g_usleep(StepMilliseconds * 1000);
  }
  Say("started " + self + " " + ProcessInBrackets(pid) + ", which has not begun to watch yet");
  return 0;
}

int DisableAutostart() {
  bool existed = false;
  std::string error;
  if (!RemoveAutostartEntry(existed, error)) {
    Say(error);
    return 1;
  }
  Tell(existed ? "removed " + AutostartEntryPath() : "was not enabled: no " + AutostartEntryPath());
  const pid_t ended = EndRunning();
  if (ended != 0) Tell("ended the one that ran in this session " + ProcessInBrackets(ended));
  return 0;
}
