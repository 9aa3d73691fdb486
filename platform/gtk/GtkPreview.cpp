#include "platform/gtk/GtkPreview.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/gtk/GtkSystem.h"

std::unique_ptr<TGtkHostedWindow> TGtkHostedWindow::Embed(GtkWindow* toplevel, std::uintptr_t host,
                                                          std::function<void()> lost) {
  GdkWindow* hostWindow = ForeignWindow(host);
  if (hostWindow == nullptr) return nullptr;
  g_object_unref(hostWindow);

  // Inside another window no window manager ever sees us; we must not take the focus either.
  gtk_window_set_decorated(toplevel, FALSE);
  gtk_window_set_accept_focus(toplevel, FALSE);
  gtk_window_set_focus_on_map(toplevel, FALSE);
  gtk_window_set_skip_taskbar_hint(toplevel, TRUE);
  gtk_window_set_skip_pager_hint(toplevel, TRUE);
  gtk_widget_realize(GTK_WIDGET(toplevel));
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(toplevel));
  GdkDisplay* display = gdk_window_get_display(window);

  // The preview handles no input: clicks over it reach the host, as over a picture.
  cairo_region_t* nowhere = cairo_region_create();
  gdk_window_input_shape_combine_region(window, nowhere, 0, 0);
  cairo_region_destroy(nowhere);

  // Still unmapped, so no window manager takes it for a window of its own on the way.
  gdk_x11_display_error_trap_push(display);
  XReparentWindow(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), static_cast<Window>(host), 0, 0);
  if (gdk_x11_display_error_trap_pop(display) != 0) return nullptr;  // the host went meanwhile
  return std::unique_ptr<TGtkHostedWindow>(new TGtkHostedWindow(window, std::move(lost)));
}

TGtkHostedWindow::TGtkHostedWindow(GdkWindow* window, std::function<void()> lost)
    : FWindow(window), FLost(std::move(lost)) {
  gdk_window_add_filter(nullptr, OnXEvent, this);
}

TGtkHostedWindow::~TGtkHostedWindow() { gdk_window_remove_filter(nullptr, OnXEvent, this); }

bool TGtkHostedWindow::IsOurs(GdkWindow* window) const { return gdk_window_get_toplevel(window) == FWindow; }

GdkFilterReturn TGtkHostedWindow::OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* hosted = static_cast<TGtkHostedWindow*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != DestroyNotify) return GDK_FILTER_CONTINUE;
  GdkDisplay* display = gdk_window_get_display(hosted->FWindow);
  GdkWindow* destroyed = gdk_x11_window_lookup_for_display(display, event->xdestroywindow.window);
  // Windows GDK destroyed itself are its own business.
  if (destroyed == nullptr || gdk_window_is_destroyed(destroyed) || !hosted->IsOurs(destroyed))
    return GDK_FILTER_CONTINUE;
  if (!hosted->FGone) {
    hosted->FGone = true;
    // Whatever is still done with these windows (hiding, destroying, a last frame) names
    // windows that no longer exist: such errors are expected now and must not end us.
    gdk_x11_display_error_trap_push(display);
    hosted->FLost();
  }
  // Kept from GDK, which would warn of an unexpected destruction.
  return GDK_FILTER_REMOVE;
}
