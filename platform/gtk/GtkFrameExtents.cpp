#include "platform/gtk/GtkFrameExtents.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>

namespace {

// A window manager that supports the request answers at once; one that is stuck must not keep
// the dialog from showing.
constexpr gint64 AnswerWaitUs = 500 * G_TIME_SPAN_MILLISECOND;

struct TExtentsWatch {
  Window Client;
  Atom Extents;
  bool Changed = false;
};

// Notes the window manager's answer without taking it from the queue, which stays GDK's.
Bool NoteExtentsChange(Display*, XEvent* event, XPointer watchPointer) {
  auto* watch = reinterpret_cast<TExtentsWatch*>(watchPointer);
  if (event->type == PropertyNotify && event->xproperty.window == watch->Client &&
      event->xproperty.atom == watch->Extents)
    watch->Changed = true;
  return False;
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom.
bool ReadFrameExtents(Display* display, const TExtentsWatch& watch, TRect& margins) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, watch.Client, watch.Extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success)
    return false;
  const bool found = type == XA_CARDINAL && format == 32 && count == 4;
  if (found) {
    const auto* values = reinterpret_cast<const long*>(data);
    const auto margin = [&](int at) { return static_cast<int>(std::clamp(values[at], 0L, 0xFFFFL)); };
    margins = {margin(0), margin(2), margin(1), margin(3)};
  }
  if (data != nullptr) XFree(data);
  return found;
}

// Waits, up to the deadline, for the window manager to set the window's extents.
bool AwaitExtentsChange(Display* display, TExtentsWatch& watch) {
  const gint64 deadline = g_get_monotonic_time() + AnswerWaitUs;
  for (;;) {
    XEvent event;
    // Scans what is queued and reads what has arrived, without blocking.
    XCheckIfEvent(display, &event, NoteExtentsChange, reinterpret_cast<XPointer>(&watch));
    if (watch.Changed) return true;
    const gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left / G_TIME_SPAN_MILLISECOND) + 1);
  }
}

}  // namespace

TRect AskFrameExtents(GdkWindow* window) {
  // A Wayland compositor places new windows itself, frame and all.
  if (!GDK_IS_X11_WINDOW(window)) return {};
  GdkDisplay* gdkDisplay = gdk_window_get_display(window);
  // Also false when no window manager runs (no valid _NET_SUPPORTING_WM_CHECK).
  if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                           gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
    return {};
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  TExtentsWatch watch{GDK_WINDOW_XID(window), gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_FRAME_EXTENTS")};

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = watch.Client;
  request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(display, GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  TRect margins;
  if (AwaitExtentsChange(display, watch) && ReadFrameExtents(display, watch, margins)) return margins;
  return {};
}
