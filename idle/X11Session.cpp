/*
 * Connects to the X server and feeds its events from GLib's loop to one handler. Attach watches
 * the connection's descriptor, and each wake-up empties Xlib's queue into that handler. The Xlib
 * error handlers hold for the whole process: request errors are ignored, while a broken connection
 * runs the lost callback and ends the program.
 */
#include "idle/X11Session.h"

#include <X11/Xatom.h>
#include <glib-unix.h>
#include <glib.h>
#include <unistd.h>

namespace {

// At file level because Xlib passes its I/O error handler nothing but the display.
std::function<void()> ConnectionLost;

int Lost(::Display*) {
  if (ConnectionLost) ConnectionLost();
  _exit(0);
}

// A window that went between two requests (another client's, looked at) is no fault of ours.
int Ignore(::Display*, XErrorEvent*) { return 0; }

}  // namespace

std::unique_ptr<TX11Session> TX11Session::Open() {
  if (g_getenv("DISPLAY") == nullptr) return nullptr;
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  XSetErrorHandler(Ignore);
  return std::unique_ptr<TX11Session>(new TX11Session(display));
}

TX11Session::~TX11Session() {
  Detach();
  XCloseDisplay(FDisplay);
}

void TX11Session::Detach() {
  // The id is zeroed after removal, so the destructor may call this again after an explicit
  // Detach.
  if (FWatch != 0) g_source_remove(FWatch);
  FWatch = 0;
  FHandle = nullptr;
  ConnectionLost = nullptr;
}

void TX11Session::Attach(std::function<void(const XEvent&)> handle, std::function<void()> lost) {
  FHandle = std::move(handle);
  ConnectionLost = std::move(lost);
  XSetIOErrorHandler(Lost);
  FWatch = g_unix_fd_add(ConnectionNumber(FDisplay), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                         reinterpret_cast<GUnixFDSourceFunc>(Readable), this);
  // Events Xlib has already read into its queue no longer make the descriptor readable, so they
  // are handled now.
  Drain();
}

int TX11Session::Readable(int, unsigned, void* data) {
  // A connection that went is found by Xlib's read, which calls the handler above.
  static_cast<TX11Session*>(data)->Drain();
  return G_SOURCE_CONTINUE;
}

void TX11Session::Drain() {
  while (XPending(FDisplay) > 0) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    if (FHandle) FHandle(event);
  }
}

bool TX11Session::XScreenSaverRuns() const {
  const Atom version = XInternAtom(FDisplay, "_SCREENSAVER_VERSION", False);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // A length of 0 fetches only the type, which stays None where the window lacks the property. A
    // window already gone makes the call fail and is passed over.
    if (XGetWindowProperty(FDisplay, children[i], version, 0, 0, False, XA_STRING, &type, &format, &items, &after,
                           &value) == Success &&
        type != None)
      found = true;
    if (value != nullptr) XFree(value);
  }
  if (children != nullptr) XFree(children);
  return found;
}
