// Idle time from the Wayland protocol ext-idle-notify-v1 (KDE Plasma 5.27 and later, sway 1.8
// and later, Hyprland, labwc, niri); the compositor leaves out the time an application inhibits
// idling.
#pragma once

#include "idle/IdleSource.h"
#include "idle/WaylandSession.h"

struct ext_idle_notification_v1;

class TExtIdleNotifySource : public TIdleSource {
 public:
  explicit TExtIdleNotifySource(TWaylandSession& session) : FSession(session) {}
  ~TExtIdleNotifySource() override;

  void Watch(unsigned seconds, TIdleEvents events) override;
  void Restart() override;
  std::string Name() const override { return "ext-idle-notify-v1"; }

 private:
  static void Idled(void* data, ext_idle_notification_v1*);
  static void Resumed(void* data, ext_idle_notification_v1*);

  TWaylandSession& FSession;
  TIdleEvents FEvents;
  unsigned FSeconds = 0;
  ext_idle_notification_v1* FNotification = nullptr;
};
