#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

bool TrapFailed = false;

int RecordError(Display*, XErrorEvent*) {
  TrapFailed = true;
  return 0;
}

}  // namespace

TX11ErrorTrap::TX11ErrorTrap(Display* display) : FDisplay(display) {
  XSync(FDisplay, False);
  TrapFailed = false;
  FPrevious = XSetErrorHandler(RecordError);
}

TX11ErrorTrap::~TX11ErrorTrap() {
  XSync(FDisplay, False);
  XSetErrorHandler(FPrevious);
}

bool TX11ErrorTrap::Failed() {
  XSync(FDisplay, False);
  return TrapFailed;
}

bool PlausibleWindowId(THandle id) { return id != 0 && id <= 0x1FFFFFFFu; }

bool ForeignWindowRect(Display* display, THandle id, TRect& rect) {
  if (!PlausibleWindowId(id)) return false;
  TX11ErrorTrap trap(display);
  XWindowAttributes attributes{};
  int left = 0;
  int top = 0;
  Window child = None;
  const auto window = static_cast<Window>(id);
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0 &&
                  XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child) != 0;
  // A window on another screen of the display cannot hold ours either.
  if (!ok || trap.Failed() || attributes.c_class == InputOnly || attributes.root != DefaultRootWindow(display))
    return false;
  rect = Bounds(left, top, attributes.width, attributes.height);
  return true;
}

THandle ActiveWindowId(Display* display) {
  TX11ErrorTrap trap(display);
  THandle active = 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    active = static_cast<THandle>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  if (active == 0) {
    // No window manager: whoever has the keyboard focus.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != None && focus != PointerRoot) active = static_cast<THandle>(focus);
  }
  return active;
}

void RequestActivation(Display* display, THandle id) {
  if (!PlausibleWindowId(id)) return;
  TX11ErrorTrap trap(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(id);
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source indication: a pager, which window managers obey
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

namespace {

// Made when the display is opened: when it is lost, nothing may be formatted any more.
char DisplayLostMessage[512];
std::size_t DisplayLostLength = 0;

int OnDisplayLost(Display*) {
  // Xlib allows no return from here and the program may be in any state: write, and leave.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, DisplayLostMessage, DisplayLostLength);
  _exit(1);
}

}  // namespace

void ExitWhenDisplayLost(Display* display) {
  const int length = std::snprintf(DisplayLostMessage, sizeof(DisplayLostMessage),
                                   "glimmerdust: lost the connection to display \"%s\"\n", DisplayString(display));
  DisplayLostLength = std::min(static_cast<std::size_t>(std::max(length, 1)), sizeof(DisplayLostMessage) - 1);
  DisplayLostMessage[DisplayLostLength - 1] = '\n';  // also when a long name was cut
  XSetIOErrorHandler(OnDisplayLost);
}
