// A stand-in for a screen-saver host in the end-to-end tests: one plain window with a preview
// area's size, its id printed in decimal on the first line, then commands read from standard
// input, one a line:
//   delete   send WM_DELETE_WINDOW to the first child window (the preview), as a host asks
//            a window to close
//   destroy  destroy the window (and so the preview with it), keep running
//   resize W H  give the window a new size, as a host's preview pane follows its dialog
//   quit     end
// Button presses on the window are printed as "button N", so tests see where clicks land.
// With --input-only the window is an InputOnly one, which shows nothing and can hold no
// window that does.
//
// Usage: preview-host [--input-only] [WIDTH HEIGHT]   (default 152 x 112)
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CloseRequest.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "preview-host: %s\n", what);
  return 1;
}

void SendDelete(Display* display, Window host) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, host, &root, &parent, &children, &count) == 0 || count == 0) {
    std::puts("no child");
  } else {
    SendCloseRequest(display, children[0]);
    std::puts("sent");
  }
  if (children != nullptr) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
  const bool inputOnly = argc >= 2 && std::string(argv[1]) == "--input-only";
  if (inputOnly) {
    --argc;
    ++argv;
  }
  const unsigned width = argc >= 3 ? static_cast<unsigned>(std::atoi(argv[1])) : 152;
  const unsigned height = argc >= 3 ? static_cast<unsigned>(std::atoi(argv[2])) : 112;
  if (width == 0 || height == 0) return Fail("width and height must be positive numbers");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");

  Window host = inputOnly ? XCreateWindow(display, DefaultRootWindow(display), 10, 10, width, height, 0, 0, InputOnly,
                                          CopyFromParent, 0, nullptr)
                          : XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, width, height, 0, 0,
                                                WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, host, "preview-host");
  XSelectInput(display, host, ButtonPressMask | StructureNotifyMask);
  XMapWindow(display, host);
  XSync(display, False);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%lu\n", static_cast<unsigned long>(host));

  bool alive = true;
  std::string line;
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ButtonPress) std::printf("button %u\n", event.xbutton.button);
    }
    if (poll(fds, 2, -1) < 0) continue;
    if ((fds[1].revents & (POLLIN | POLLHUP)) == 0) continue;
    char buffer[256];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) break;  // standard input closed: the test is over
    line.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = line.find('\n')) != std::string::npos; line.erase(0, end + 1)) {
      const std::string command = line.substr(0, end);
      if (command == "delete" && alive) {
        SendDelete(display, host);
      } else if (command == "destroy" && alive) {
        XDestroyWindow(display, host);
        XSync(display, False);
        alive = false;
        std::puts("destroyed");
      } else if (command.rfind("resize ", 0) == 0 && alive) {
        unsigned newWidth = 0;
        unsigned newHeight = 0;
        if (std::sscanf(command.c_str() + 7, "%u %u", &newWidth, &newHeight) == 2 && newWidth > 0 && newHeight > 0) {
          XResizeWindow(display, host, newWidth, newHeight);
          XSync(display, False);
          std::puts("resized");
        } else {
          std::puts("resize needs a width and a height");
        }
      } else if (command == "quit") {
        XCloseDisplay(display);
        return 0;
      } else {
        std::printf("unknown command: %s\n", command.c_str());
      }
    }
  }
  XCloseDisplay(display);
  return 0;
}
