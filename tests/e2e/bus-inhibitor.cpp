// An application that inhibits idling through org.freedesktop.ScreenSaver on the session bus,
// and holds the inhibition until it is ended: then it leaves the bus without letting go, as a
// program that crashes does.
#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>

int main() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return 1;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "Inhibit",
      g_variant_new("(ss)", "bus-inhibitor", "an e2e test plays a video"), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "bus-inhibitor: %s\n", error->message);
    return 1;
  }
  guint cookie = 0;
  g_variant_get(reply, "(u)", &cookie);
  std::printf("inhibited %u\n", cookie);
  std::fflush(stdout);
  pause();
  return 0;
}
