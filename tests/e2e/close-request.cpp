// Asks a window to close the way a window manager's close box does.
//
// Usage: close-request WINDOW
#include <cstdio>
#include <cstdlib>

#include "CloseRequest.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: close-request WINDOW\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "close-request: cannot open the display\n");
    return 1;
  }
  SendCloseRequest(display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)));
  XCloseDisplay(display);
  return 0;
}
