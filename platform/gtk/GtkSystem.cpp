#include "platform/gtk/GtkSystem.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

GdkDisplay* X11Display() {
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

// X window ids are 29-bit numbers; anything larger names no window.
bool PlausibleId(std::uintptr_t id) { return id != 0 && id <= 0x1FFFFFFFu; }

}  // namespace

TRect PrimaryMonitorGeometry() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return {};
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return Bounds(area.x, area.y, area.width, area.height);
}

GdkWindow* ForeignWindow(std::uintptr_t id) {
  GdkDisplay* display = X11Display();
  if (display == nullptr || !PlausibleId(id)) return nullptr;
  gdk_x11_display_error_trap_push(display);
  GdkWindow* window = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
  gdk_x11_display_error_trap_pop_ignored(display);
  return window;
}

std::uintptr_t ForeignWindowId(GdkWindow* window) { return static_cast<std::uintptr_t>(GDK_WINDOW_XID(window)); }

std::uintptr_t ActiveWindowId() {
  GdkDisplay* display = X11Display();
  if (display == nullptr) return 0;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  std::uintptr_t active = 0;

  gdk_x11_display_error_trap_push(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, DefaultRootWindow(x), gdk_x11_get_xatom_by_name_for_display(display, "_NET_ACTIVE_WINDOW"),
                         0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    active = static_cast<std::uintptr_t>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  if (active == 0) {
    // No window manager: whoever has the keyboard focus.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    if (focus != None && focus != PointerRoot) active = static_cast<std::uintptr_t>(focus);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return active;
}

void RequestActivation(std::uintptr_t id) {
  GdkDisplay* display = X11Display();
  if (display == nullptr || !PlausibleId(id)) return;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(id);
  event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source indication: a pager, which window managers obey
  event.xclient.data.l[1] = CurrentTime;
  gdk_x11_display_error_trap_push(display);
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x);
  gdk_x11_display_error_trap_pop_ignored(display);
}

bool ForeignWindowRect(std::uintptr_t id, TRect& rect) {
  GdkDisplay* display = X11Display();
  if (display == nullptr || !PlausibleId(id)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  gdk_x11_display_error_trap_push(display);
  XWindowAttributes attributes{};
  int left = 0;
  int top = 0;
  Window child = None;
  const bool ok = XGetWindowAttributes(x, static_cast<Window>(id), &attributes) != 0 &&
                  XTranslateCoordinates(x, static_cast<Window>(id), attributes.root, 0, 0, &left, &top, &child) != 0;
  const bool failed = gdk_x11_display_error_trap_pop(display) != 0;
  if (!ok || failed || attributes.c_class == InputOnly) return false;
  rect = Bounds(left, top, attributes.width, attributes.height);
  return true;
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

void ReportDisplayLoss() {
  GdkDisplay* display = X11Display();
  const char* name = display != nullptr ? DisplayString(GDK_DISPLAY_XDISPLAY(display)) : "";
  const int length = std::snprintf(DisplayLostMessage, sizeof(DisplayLostMessage),
                                   "glimmerdust: lost the connection to display \"%s\"\n", name);
  DisplayLostLength = std::min(static_cast<std::size_t>(std::max(length, 0)), sizeof(DisplayLostMessage) - 1);
  if (DisplayLostLength > 0) DisplayLostMessage[DisplayLostLength - 1] = '\n';  // also when a long name was cut
  XSetIOErrorHandler(OnDisplayLost);
}

void ClearTransientFor(GdkWindow* window) {
  GdkDisplay* display = X11Display();
  if (display == nullptr) return;
  gdk_x11_display_error_trap_push(display);
  XDeleteProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), XA_WM_TRANSIENT_FOR);
  gdk_x11_display_error_trap_pop_ignored(display);
}
