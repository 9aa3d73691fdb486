/*
 * Learns of idling from watches that the monitor keeps and reports by one D-Bus signal,
 * WatchFired, which carries the id of the watch. Watch adds the idle watch; when that fires, an
 * active watch is added to hear the next input, and its firing reports the user's return.
 * FIdleWatch and FActiveWatch hold the ids that tell the two apart, with 0 for no watch. Restart
 * puts a longer idle watch in place until that next input.
 */
#include "idle/MutterIdleSource.h"

namespace {

constexpr const char* MonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* MonitorInterface = "org.gnome.Mutter.IdleMonitor";

}  // namespace

TMutterIdleSource::TMutterIdleSource(GDBusConnection* bus) : FBus(bus) {
  // Subscribed before Watch can add anything, so that no firing is missed.
  FSubscription = g_dbus_connection_signal_subscribe(FBus, BusName, MonitorInterface, "WatchFired", MonitorPath,
                                                     nullptr, G_DBUS_SIGNAL_FLAGS_NONE, WatchFired, this, nullptr);
}

TMutterIdleSource::~TMutterIdleSource() {
  RemoveWatch(FIdleWatch);
  RemoveWatch(FActiveWatch);
  g_dbus_connection_signal_unsubscribe(FBus, FSubscription);
}

void TMutterIdleSource::Watch(unsigned seconds, TIdleEvents events) {
  FSeconds = seconds;
  FEvents = std::move(events);
  // The watch fires each time the idle time reaches it, for every idle period.
  FIdleWatch = AddWatch("AddIdleWatch", g_variant_new("(t)", IdleMilliseconds()));
}

// The monitor's idle time counts from the last input: a watch that fires once it has grown by
// the idle time from what it is now, until the next input puts the usual watch back.
void TMutterIdleSource::Restart() {
  GVariant* reply = g_dbus_connection_call_sync(FBus, BusName, MonitorPath, MonitorInterface, "GetIdletime", nullptr,
                                                G_VARIANT_TYPE("(t)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // Without an answer the watch in place stays as it is.
  if (reply == nullptr) return;
  guint64 idle = 0;
  g_variant_get(reply, "(t)", &idle);
  g_variant_unref(reply);
  RemoveWatch(FIdleWatch);
  // After 420 idle seconds with a limit of 300, the new watch stands at 720000 ms and so fires 300
  // seconds from now; one at 300000 has already been passed in this idle period.
  FIdleWatch = AddWatch("AddIdleWatch", g_variant_new("(t)", idle + IdleMilliseconds()));
  FRestarted = true;
  // The next input must be heard to undo the longer watch. One may already be waiting from the
  // last idle firing, and a second would leave the first one's id forgotten.
  if (FActiveWatch == 0) FActiveWatch = AddWatch("AddUserActiveWatch", nullptr);
}

guint TMutterIdleSource::AddWatch(const char* method, GVariant* parameters) {
  // Waits for the reply, because a firing can be recognised only by the id it brings.
  GVariant* reply = g_dbus_connection_call_sync(FBus, BusName, MonitorPath, MonitorInterface, method, parameters,
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (reply == nullptr) return 0;
  guint id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return id;
}

void TMutterIdleSource::RemoveWatch(guint& id) {
  if (id == 0) return;
  // Sent without waiting for an answer. The id is cleared through the reference, so a second call
  // does nothing.
  g_dbus_connection_call(FBus, BusName, MonitorPath, MonitorInterface, "RemoveWatch", g_variant_new("(u)", id),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  id = 0;
}

void TMutterIdleSource::WatchFired(GDBusConnection*, const char*, const char*, const char*, const char*,
                                   GVariant* parameters, gpointer data) {
  auto* source = static_cast<TMutterIdleSource*>(data);
  guint id = 0;
  g_variant_get(parameters, "(u)", &id);
  // An id of 0 would match a field that holds no watch.
  if (id == 0) return;
  if (id == source->FIdleWatch) {
    // An active watch fires once, and goes.
    if (source->FActiveWatch == 0) source->FActiveWatch = source->AddWatch("AddUserActiveWatch", nullptr);
    source->FEvents.Idle();
  } else if (id == source->FActiveWatch) {
    // Cleared so that the next idle firing adds a new one.
    source->FActiveWatch = 0;
    if (source->FRestarted) {
      source->FRestarted = false;
      // Input sets the idle time back to zero, so the longer watch (720 seconds in the example at
      // Restart) would now fire too late.
      source->RemoveWatch(source->FIdleWatch);
      source->FIdleWatch = source->AddWatch("AddIdleWatch", g_variant_new("(t)", source->IdleMilliseconds()));
    }
    source->FEvents.Active();
  }
}
