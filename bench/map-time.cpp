// How long a program takes from its start to its window showing, and how much memory it then
// holds: starts PROGRAM, waits for the first window mapped on the screen (or inside the host
// window it made, for a preview), waits SETTLE seconds more, reads the program's resident and
// proportional set sizes, and ends it with SIGTERM. Prints "MAP_MS RSS_KB PSS_KB".
//
// Usage: map-time [--host] SETTLE PROGRAM ARGS...   (--host: a 320 x 200 window is made first,
//        and every argument HOST in ARGS is replaced by its id)
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The value of a "Name:   1234 kB" line of a /proc file.
long ProcField(const std::string& path, const std::string& name) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(name, 0) == 0) return std::strtol(line.c_str() + name.size(), nullptr, 10);
  }
  return -1;
}

int Fail(const char* what) {
  std::fprintf(stderr, "map-time: %s\n", what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool hosted = argc > 1 && std::strcmp(argv[1], "--host") == 0;
  if (hosted) ++first;
  if (argc < first + 2) return Fail("usage: map-time [--host] SETTLE PROGRAM ARGS...");
  const double settle = std::atof(argv[first]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  Window watched = DefaultRootWindow(display);
  if (hosted) {
    watched = XCreateSimpleWindow(display, watched, 0, 0, 320, 200, 0, 0, 0);
    XMapWindow(display, watched);
    XSync(display, False);
  }
  XSelectInput(display, watched, SubstructureNotifyMask);
  XSync(display, False);
  const std::string hostId = std::to_string(watched);
  std::vector<char*> command;
  for (int i = first + 1; i < argc; ++i)
    command.push_back(std::strcmp(argv[i], "HOST") == 0 ? const_cast<char*>(hostId.c_str()) : argv[i]);
  command.push_back(nullptr);

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execv(command[0], command.data());
    _exit(127);
  }
  double mapped = -1;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (mapped < 0 && NowMs() - start < 10000) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && mapped < 0) mapped = NowMs() - start;
    }
    if (mapped < 0) poll(&connection, 1, 100);
  }
  if (mapped < 0) {
    kill(child, SIGKILL);
    return Fail("no window showed within 10 s");
  }
  usleep(static_cast<useconds_t>(settle * 1e6));
  const std::string proc = "/proc/" + std::to_string(child) + "/";
  const long rss = ProcField(proc + "status", "VmRSS:");
  const long pss = ProcField(proc + "smaps_rollup", "Pss:");
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::printf("%.1f %ld %ld\n", mapped, rss, pss);
  XCloseDisplay(display);
  return 0;
}
