// A stand-in for GNOME's session manager on a private session bus, for a headless mutter that
// comes without one: it answers IsInhibited, inhibiting idling while a file exists, and on
// SIGUSR1 says an inhibitor was removed, as the real one does when an application lets go.
//
//   stand-in-session-manager FILE
#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>

#include <cstdio>

namespace {

// GDBus turns away methods and argument types not declared here, which is why Call need not look
// at the method's name before it unpacks a "(u)".
const char* const Introspection =
    "<node><interface name='org.gnome.SessionManager'>"
    "  <method name='IsInhibited'><arg type='u' direction='in'/><arg type='b' direction='out'/></method>"
    "  <signal name='InhibitorRemoved'><arg type='o'/></signal>"
    "</interface></node>";

const char* File = nullptr;
GDBusConnection* Bus = nullptr;

void Call(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
          GDBusMethodInvocation* invocation, gpointer) {
  guint flags = 0;
  g_variant_get(parameters, "(u)", &flags);
  // Only a question that includes bit 8, the one for idling, can get a yes: flags 12 (8 + 4) may,
  // 4 never does. The file is looked up at each call, so a test switches the answer by creating or
  // deleting it.
  const gboolean inhibited = (flags & 8) != 0 && g_file_test(File, G_FILE_TEST_EXISTS);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", inhibited));
}

// Runs from the main loop, not inside the signal handler, so it may use the bus. It leaves the
// file alone: a listener that asks again gets whatever the file says then. Staying installed, it
// answers each later SIGUSR1 too.
gboolean Removed(gpointer) {
  g_dbus_connection_emit_signal(Bus, nullptr, "/org/gnome/SessionManager", "org.gnome.SessionManager",
                                "InhibitorRemoved", g_variant_new("(o)", "/org/gnome/SessionManager/Inhibitor1"),
                                nullptr);
  return G_SOURCE_CONTINUE;
}

gboolean Quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stand-in-session-manager FILE\n");
    return 2;
  }
  File = argv[1];
  Bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (Bus == nullptr) return 1;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
  static const GDBusInterfaceVTable VTable = {Call, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a client that sees the name appear
  // finds the object already there.
  g_dbus_connection_register_object(Bus, "/org/gnome/SessionManager", node->interfaces[0], &VTable, nullptr, nullptr,
                                    nullptr);
  GVariant* owned = g_dbus_connection_call_sync(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", "org.gnome.SessionManager", 4u), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (owned == nullptr) return 1;
  g_variant_unref(owned);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGUSR1, Removed, nullptr);
  g_unix_signal_add(SIGTERM, Quit, loop);
  // Printed only once both signal handlers are in place; before that, a SIGUSR1 would end the
  // process. The flush matters when stdout is a pipe, which is buffered.
  std::printf("ready\n");
  std::fflush(stdout);
  g_main_loop_run(loop);
  return 0;
}
