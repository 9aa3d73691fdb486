/*
 * Answers questions about GDK's default display: its X connection, its monitors and windows made
 * by other programs. Requests that name a window run inside error traps, since an X error left
 * untrapped would end the program.
 */
#include "platform/gtk/GtkSystem.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/x11/X11Windows.h"

Display* XDisplayOfGdk() {
  GdkDisplay* display = gdk_display_get_default();
  return GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

TRect PrimaryMonitorGeometry() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return Bounds(area.x, area.y, area.width, area.height);
}

int NarrowestMonitorWidth() {
  GdkDisplay* display = gdk_display_get_default();
  int narrowest = G_MAXINT;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    narrowest = std::min(narrowest, area.width);
  }
  return narrowest;
}

GdkWindow* ForeignWindow(THandle id) {
  GdkDisplay* display = gdk_display_get_default();
  if (!PlausibleWindowId(id) || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  gdk_x11_display_error_trap_push(display);
  GdkWindow* window = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
  // The error code can be dropped: a null window already tells the caller that the id names none.
  gdk_x11_display_error_trap_pop_ignored(display);
  return window;
}

void ClearTransientFor(GdkWindow* window) {
  // Callers must be on X11: on Wayland XDisplayOfGdk gives null, and GDK_WINDOW_XID needs an X11
  // window.
  TX11ErrorTrap trap(XDisplayOfGdk());
  XDeleteProperty(XDisplayOfGdk(), GDK_WINDOW_XID(window), XA_WM_TRANSIENT_FOR);
}
