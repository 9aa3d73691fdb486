#include "platform/x11/X11Display.h"

#include <cstdlib>
#include <string>

#include "platform/SysUtils.h"

Display* OpenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') throw ENoDisplay("no display: DISPLAY is not set");
  Display* display = XOpenDisplay(nullptr);
  // Xlib refuses a screen number past the last screen but takes a negative one (":0.-1",
  // ":0.4294967295"), and every per-screen macro would then read outside its screen list.
  if (display != nullptr && (DefaultScreen(display) < 0 || DefaultScreen(display) >= ScreenCount(display))) {
    XCloseDisplay(display);
    display = nullptr;
  }
  if (display == nullptr) throw ENoDisplay(std::string("cannot open display \"") + name + "\"");
  return display;
}
