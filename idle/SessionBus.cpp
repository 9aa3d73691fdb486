/*
 * Connects to the session bus where there is a sign of one, and asks the bus itself whether a name
 * is owned.
 */
#include "idle/SessionBus.h"

GDBusConnection* OpenSessionBus() {
  gchar* userBus = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
  // Either an address in the environment or the usual socket in the runtime folder will do. The
  // connection may still fail, which also gives nullptr.
  const bool known = g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr || g_file_test(userBus, G_FILE_TEST_EXISTS);
  g_free(userBus);
  return known ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
}

bool BusNameHasOwner(GDBusConnection* bus, const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // A failed call counts as no owner.
  if (reply == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}
