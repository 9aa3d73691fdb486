// Another client that holds the keyboard, as an open menu does: it maps a window of its own,
// gives it the focus and grabs the keyboard and the pointer, says "held", and lets go when a
// line "release" comes on its standard input, saying "released". Letting go, it takes the
// focus back, as a window manager gives it back to the window that had it when its menu
// closes. Every key press its window receives is written out as "key NAME". Runs until its
// standard input closes.
//
// Usage: keyboard-holder
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "keyboard-holder: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | StructureNotifyMask;
  const Window window = XCreateWindow(display, root, 10, 10, 200, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, window);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  if (XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess ||
      XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
          GrabSuccess) {
    std::fprintf(stderr, "keyboard-holder: cannot grab\n");
    return 1;
  }
  XSync(display, False);
  std::printf("held\n");
  std::fflush(stdout);

  pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != KeyPress) continue;
      const KeySym keysym = XLookupKeysym(&event.xkey, 0);
      const char* name = XKeysymToString(keysym);
      std::printf("key %s\n", name != nullptr ? name : "?");
      std::fflush(stdout);
    }
    if (poll(watched, 2, -1) < 0) continue;
    if ((watched[1].revents & (POLLIN | POLLHUP)) == 0) continue;
    std::string line;
    if (!std::getline(std::cin, line)) break;
    if (line == "release") {
      XUngrabKeyboard(display, CurrentTime);
      XUngrabPointer(display, CurrentTime);
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      XSync(display, False);
      std::printf("released\n");
      std::fflush(stdout);
    }
  }
  XCloseDisplay(display);
  return 0;
}
