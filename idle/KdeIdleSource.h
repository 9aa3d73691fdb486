// Idle time from KDE's older Wayland idle protocol, org_kde_kwin_idle (sway 1.7 as in Debian
// 12, KDE Plasma before 5.27); the compositor leaves out the time an application inhibits
// idling.
#pragma once

#include "idle/IdleSource.h"
#include "idle/WaylandSession.h"

struct org_kde_kwin_idle_timeout;

class TKdeIdleSource : public TIdleSource {
 public:
  explicit TKdeIdleSource(TWaylandSession& session) : FSession(session) {}
  ~TKdeIdleSource() override;

  void Watch(unsigned seconds, TIdleEvents events) override;
  void Restart() override;
  std::string Name() const override { return "org_kde_kwin_idle"; }

 private:
  static void Idle(void* data, org_kde_kwin_idle_timeout*);
  static void Resumed(void* data, org_kde_kwin_idle_timeout*);

  TWaylandSession& FSession;
  TIdleEvents FEvents;
  org_kde_kwin_idle_timeout* FTimeout = nullptr;
};
