// Presses and releases keys on a headless mutter through its remote-desktop API on the session
// bus, as a remote-desktop client does: input that mutter takes as the user's own.
//
//   mutter-key KEYSYM...   (X keysyms, as numbers: 0x61 is a)
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>

namespace {

GVariant* Call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
               GVariant* parameters) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                                parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "mutter-key: %s: %s\n", method, error->message);
    std::exit(1);
  }
  return reply;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mutter-key KEYSYM...\n");
    return 2;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) {
    std::fprintf(stderr, "mutter-key: no session bus\n");
    return 1;
  }
  GVariant* created =
      Call(bus, "/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr);
  const char* session = nullptr;
  g_variant_get(created, "(&o)", &session);
  const char* interface = "org.gnome.Mutter.RemoteDesktop.Session";
  g_variant_unref(Call(bus, session, interface, "Start", nullptr));
  for (int i = 1; i < argc; ++i) {
    const auto keysym = static_cast<guint32>(std::strtoul(argv[i], nullptr, 0));
    g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, TRUE)));
    g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, FALSE)));
  }
  g_variant_unref(Call(bus, session, interface, "Stop", nullptr));
  g_variant_unref(created);
  g_object_unref(bus);
  return 0;
}
