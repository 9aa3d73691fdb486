// A keyboard on a headless mutter through its remote-desktop API on the session bus, as a
// remote-desktop client has one: input that mutter takes as the user's own. The keyboard is
// there from the start, as on a desktop; each line on standard input is a key to press and
// release (an X keysym as a number: 0x61 is a). It says "ready" when the keyboard is there
// and "sent" after each key; it ends at the end of its input.
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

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

int main() {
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
  // mutter makes the keyboard at its first key, and loses that key: a Shift brings it in.
  const guint32 shift = 0xffe1;
  g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", shift, TRUE)));
  g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", shift, FALSE)));
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto keysym = static_cast<guint32>(std::strtoul(line.c_str(), nullptr, 0));
    g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, TRUE)));
    g_variant_unref(Call(bus, session, interface, "NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, FALSE)));
    std::printf("sent\n");
    std::fflush(stdout);
  }
  g_variant_unref(Call(bus, session, interface, "Stop", nullptr));
  g_variant_unref(created);
  g_object_unref(bus);
  return 0;
}
