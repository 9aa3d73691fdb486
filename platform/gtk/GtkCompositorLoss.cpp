#include "platform/gtk/GtkCompositorLoss.h"

#include <gdk/gdkwayland.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>

namespace {

// A source above GDK's events that watches the same connection: it sees the compositor's end
// first, before GDK's own source reads, flushes or dispatches and fails.
struct TCompositorWatch {
  GSource Source;
  GPollFD Connection;
};

[[noreturn]] void ExitLost() {
  const char* name = g_getenv("WAYLAND_DISPLAY");
  std::fprintf(stderr, "glimmerdust: lost the connection to the Wayland compositor \"%s\"\n",
               name != nullptr ? name : "wayland-0");
  _exit(1);
}

constexpr gushort Ended = G_IO_HUP | G_IO_ERR;

// Before the loop waits: the compositor may have gone since the last wait.
gboolean Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  pollfd connection{reinterpret_cast<TCompositorWatch*>(source)->Connection.fd, 0, 0};
  if (poll(&connection, 1, 0) > 0 && (connection.revents & Ended) != 0) ExitLost();
  return FALSE;
}

gboolean Check(GSource* source) {
  if ((reinterpret_cast<TCompositorWatch*>(source)->Connection.revents & Ended) != 0) ExitLost();
  return FALSE;
}

gboolean Dispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

GSourceFuncs WatchFunctions{Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

void ExitWhenCompositorLost(GdkDisplay* display) {
  if (!GDK_IS_WAYLAND_DISPLAY(display)) return;
  GSource* source = g_source_new(&WatchFunctions, sizeof(TCompositorWatch));
  auto* watch = reinterpret_cast<TCompositorWatch*>(source);
  watch->Connection = {wl_display_get_fd(gdk_wayland_display_get_wl_display(display)), Ended, 0};
  g_source_add_poll(source, &watch->Connection);
  g_source_set_priority(source, G_PRIORITY_HIGH);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}
