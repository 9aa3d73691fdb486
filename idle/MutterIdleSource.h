// Idle time from GNOME's compositor, which offers no Wayland idle protocol: its idle monitor
// on the session bus (org.gnome.Mutter.IdleMonitor), with one watch that fires after the idle
// time and one that fires at the next input.
#pragma once

#include <gio/gio.h>

#include "idle/IdleSource.h"

class TMutterIdleSource : public TIdleSource {
 public:
  static constexpr const char* BusName = "org.gnome.Mutter.IdleMonitor";

  explicit TMutterIdleSource(GDBusConnection* bus);
  ~TMutterIdleSource() override;
  TMutterIdleSource(const TMutterIdleSource&) = delete;
  TMutterIdleSource& operator=(const TMutterIdleSource&) = delete;

  void Watch(unsigned seconds, TIdleEvents events) override;
  void Restart() override;
  std::string Name() const override { return BusName; }

 private:
  // Adds a watch (AddIdleWatch with milliseconds, or AddUserActiveWatch without) and returns
  // its id, 0 when the monitor refused.
  guint AddWatch(const char* method, GVariant* parameters);
  void RemoveWatch(guint& id);
  guint64 IdleMilliseconds() const { return static_cast<guint64>(FSeconds) * 1000; }
  static void WatchFired(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                         gpointer data);

  GDBusConnection* const FBus;
  guint FSubscription = 0;
  TIdleEvents FEvents;
  unsigned FSeconds = 0;
  guint FIdleWatch = 0;
  guint FActiveWatch = 0;
  // The idle watch counts from a restart, not from the last input: the next input puts the
  // usual one back.
  bool FRestarted = false;
};
