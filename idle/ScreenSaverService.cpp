/*
 * Serves the interface to applications and keeps their inhibitions by cookie. Call sorts the
 * incoming methods; Inhibit stores an entry and watches its caller on the bus, and the entry ends
 * through Uninhibit or, when the caller leaves, through CallerVanished. Both paths meet in Forget,
 * which drops watches no longer needed and calls Released once nothing is left. FInhibitions and
 * FCallers must stay in step: a caller is watched as long as it holds an entry.
 */
#include "idle/ScreenSaverService.h"

#include <algorithm>

namespace {

constexpr const char* ServiceName = "org.freedesktop.ScreenSaver";

const char* const Introspection =
    "<node>"
    "  <interface name='org.freedesktop.ScreenSaver'>"
    "    <method name='Inhibit'>"
    "      <arg name='application_name' type='s' direction='in'/>"
    "      <arg name='reason_for_inhibit' type='s' direction='in'/>"
    "      <arg name='cookie' type='u' direction='out'/>"
    "    </method>"
    "    <method name='UnInhibit'>"
    "      <arg name='cookie' type='u' direction='in'/>"
    "    </method>"
    "    <method name='SimulateUserActivity'/>"
    "    <method name='GetActive'>"
    "      <arg name='active' type='b' direction='out'/>"
    "    </method>"
    "  </interface>"
    "</node>";

}  // namespace

TScreenSaverService::TScreenSaverService(GDBusConnection* bus) : FBus(bus) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
  // No property handlers: the interface declares no properties.
  static const GDBusInterfaceVTable VTable = {Call, nullptr, nullptr, {}};
  // Applications use both paths.
  const char* paths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
  // The objects are registered before the name is asked for, so that whoever sees the name finds
  // them. A path that cannot be registered leaves 0, which the destructor skips.
  for (int i = 0; i < 2; ++i)
    FObjects[i] = g_dbus_connection_register_object(FBus, paths[i], node->interfaces[0], &VTable, this, nullptr,
                                                    nullptr);
  // The registrations hold their own references to the interface.
  g_dbus_node_info_unref(node);
  // Never taken from another owner, nor queued for: whoever owns it keeps the inhibitions.
  FOwnership = g_bus_own_name_on_connection(FBus, ServiceName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr, nullptr,
                                            nullptr, nullptr);
}

TScreenSaverService::~TScreenSaverService() {
  // The watches and objects carry a plain pointer to this service, so they are undone before it
  // goes.
  for (const auto& caller : FCallers) g_bus_unwatch_name(caller.second);
  g_bus_unown_name(FOwnership);
  for (guint object : FObjects) {
    if (object != 0) g_dbus_connection_unregister_object(FBus, object);
  }
}

void TScreenSaverService::Call(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  // GDBus checks method names and argument types against the introspection before it calls here.
  // That is why the formats below need no checks, and why the last branch can only be GetActive.
  auto* service = static_cast<TScreenSaverService*>(data);
  const std::string name = method;
  if (name == "Inhibit") {
    const char* application = nullptr;
    const char* reason = nullptr;
    // The &s strings are borrowed from parameters; Inhibit copies them into its entry.
    g_variant_get(parameters, "(&s&s)", &application, &reason);
    service->Inhibit(sender, application, reason, invocation);
  } else if (name == "UnInhibit") {
    guint32 cookie = 0;
    g_variant_get(parameters, "(u)", &cookie);
    service->Uninhibit(cookie, invocation);
  } else if (name == "SimulateUserActivity") {
    // Answered first, so the reply does not depend on what the callback does.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (service->Activity) service->Activity();
  } else {
    // GetActive: whether a saver shows is the saver's own business; this one tells none.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  }
}

void TScreenSaverService::Inhibit(const char* caller, const char* application, const char* reason,
                                  GDBusMethodInvocation* invocation) {
  // Cookies count up from 1, one for each call: an application that inhibits twice gets two and
  // must give back both.
  const guint32 cookie = FNextCookie++;
  FInhibitions[cookie] = {caller, application, reason};
  Watch(caller);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
}

void TScreenSaverService::Uninhibit(guint cookie, GDBusMethodInvocation* invocation) {
  const auto inhibition = FInhibitions.find(cookie);
  if (inhibition == FInhibitions.end()) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                          "No inhibition has the cookie %u", cookie);
    return;
  }
  // Copied, because erasing the entry frees the string that Forget still needs.
  const std::string caller = inhibition->second.Caller;
  FInhibitions.erase(inhibition);
  g_dbus_method_invocation_return_value(invocation, nullptr);
  Forget(caller);
}

void TScreenSaverService::Watch(const std::string& caller) {
  // One watch serves however many entries a caller has. With cookies 1 and 2 from one caller,
  // giving back 1 keeps the watch, and giving back 2 removes it.
  if (FCallers.count(caller) != 0) return;
  // GLib also reports a name that has no owner when the watch begins, so a caller that left right
  // after its request is cleared too.
  FCallers[caller] = g_bus_watch_name_on_connection(FBus, caller.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                                    CallerVanished, this, nullptr);
}

void TScreenSaverService::CallerVanished(GDBusConnection*, const char* name, gpointer data) {
  auto* service = static_cast<TScreenSaverService*>(data);
  const std::string caller = name;
  // Removes whatever the caller still held, as after a crash, where no UnInhibit comes.
  std::erase_if(service->FInhibitions, [&](const auto& inhibition) { return inhibition.second.Caller == caller; });
  service->Forget(caller);
}

// A caller that holds no inhibition any more is watched no more; the last inhibition's end
// is heard.
void TScreenSaverService::Forget(const std::string& caller) {
  // The entries must already be erased when this runs, or the caller would still seem to hold one.
  const bool holds = std::any_of(FInhibitions.begin(), FInhibitions.end(),
                                 [&](const auto& inhibition) { return inhibition.second.Caller == caller; });
  if (!holds) {
    const auto watch = FCallers.find(caller);
    if (watch != FCallers.end()) {
      g_bus_unwatch_name(watch->second);
      FCallers.erase(watch);
    }
  }
  // Other callers' entries count too: the end of one application's inhibition is not reported
  // while another's lasts.
  if (FInhibitions.empty() && Released) Released();
}
