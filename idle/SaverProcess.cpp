/*
 * Runs the saver as a child process. Start spawns it and sets FPid and FWatch together; FPid other
 * than 0 means that it runs. It ends in one of two ways: by itself, when GLib's loop calls Exited,
 * which reports through Ended, or by Stop, which collects the process itself and reports nothing.
 * Both clear the two fields, so that Start can run again.
 */
#include "idle/SaverProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "idle/ProgramFile.h"

namespace {

// How long a saver has to end after SIGTERM before it is killed: it answers at once.
constexpr int StopMilliseconds = 3000;

// How a saver's end reads, "" for the user ending it.
std::string Problem(gint status) {
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return "";
    return "The screen saver ended with status " + std::to_string(WEXITSTATUS(status)) +
           "; it starts again at the next idle time";
  }
  if (WIFSIGNALED(status))
    return std::string("The screen saver ended by signal ") + strsignal(WTERMSIG(status)) +
           "; it starts again at the next idle time";
  return "";
}

}  // namespace

TSaverProcess::TSaverProcess(std::string program, std::function<std::string()> activationToken)
    : FProgram(std::move(program)), FActivationToken(std::move(activationToken)) {}

TSaverProcess::~TSaverProcess() { Stop(); }

std::string TSaverProcess::BesideThisProgram() {
  const std::string self = ProgramFile();
  if (self.empty()) return "glimmerdust";
  gchar* folder = g_path_get_dirname(self.c_str());
  gchar* saver = g_build_filename(folder, "glimmerdust", nullptr);
  std::string result = saver;
  g_free(saver);
  g_free(folder);
  return result;
}

bool TSaverProcess::Start(std::string& error) {
  // A start while one runs succeeds and leaves it alone.
  if (Running()) return true;
  gchar** environment = g_get_environ();
  const std::string token = FActivationToken ? FActivationToken() : "";
  // Set in a copy of the environment, so the token reaches the child and not this process. The
  // call may move the array, hence the assignment.
  if (!token.empty()) environment = g_environ_setenv(environment, "XDG_ACTIVATION_TOKEN", token.c_str(), TRUE);
  gchar* argv[] = {const_cast<gchar*>(FProgram.c_str()), const_cast<gchar*>("/s"), nullptr};
  GError* failure = nullptr;
  const gboolean started =
      g_spawn_async(nullptr, argv, environment, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &FPid, &failure);
  g_strfreev(environment);
  if (!started) {
    error = "Cannot start the screen saver " + FProgram + ": " + failure->message +
            "; it is tried again at the next idle time";
    g_error_free(failure);
    FPid = 0;
    return false;
  }
  FWatch = g_child_watch_add(FPid, Exited, this);
  return true;
}

void TSaverProcess::Exited(GPid pid, gint status, gpointer data) {
  auto* saver = static_cast<TSaverProcess*>(data);
  g_spawn_close_pid(pid);
  // Cleared before Ended is called, so that the callback finds Running false and a Start from it
  // really starts.
  saver->FPid = 0;
  saver->FWatch = 0;
  if (saver->Ended) saver->Ended(Problem(status));
}

void TSaverProcess::Stop() {
  if (!Running()) return;
  // Reaped here, not by the loop, which may not run again.
  g_source_remove(FWatch);
  FWatch = 0;
  kill(FPid, SIGTERM);
  // Looks every 20 ms, 150 times at most, and so returns soon after a saver that ends quickly.
  for (int waited = 0; waited < StopMilliseconds; waited += 20) {
    if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
      FPid = 0;
      return;
    }
    g_usleep(20 * 1000);
  }
  kill(FPid, SIGKILL);
  // SIGKILL cannot be caught, so this wait has no limit; it collects the process, which would
  // otherwise remain as a zombie.
  waitpid(FPid, nullptr, 0);
  FPid = 0;
}
