/*
 * Turns the compositor's idle and resumed events into the caller's Idle and Active callbacks.
 * Watch makes the one timeout object that Restart uses and the destructor releases, so it comes
 * first and is called once. Each request is flushed, or it could wait in the client's buffer.
 */
#include "idle/KdeIdleSource.h"

#include "kde-idle-client-protocol.h"

TKdeIdleSource::~TKdeIdleSource() {
  if (FTimeout != nullptr) org_kde_kwin_idle_timeout_release(FTimeout);
}

void TKdeIdleSource::Watch(unsigned seconds, TIdleEvents events) {
  FEvents = std::move(events);
  // The protocol counts in milliseconds: 300 seconds go out as 300000.
  FTimeout = org_kde_kwin_idle_get_idle_timeout(FSession.KdeIdle(), FSession.Seat(), seconds * 1000);
  static const org_kde_kwin_idle_timeout_listener Listener = {Idle, Resumed};
  org_kde_kwin_idle_timeout_add_listener(FTimeout, &Listener, this);
  FSession.Flush();
}

// The protocol's own way: it counts as input.
void TKdeIdleSource::Restart() {
  org_kde_kwin_idle_timeout_simulate_user_activity(FTimeout);
  FSession.Flush();
}

void TKdeIdleSource::Idle(void* data, org_kde_kwin_idle_timeout*) { static_cast<TKdeIdleSource*>(data)->FEvents.Idle(); }

void TKdeIdleSource::Resumed(void* data, org_kde_kwin_idle_timeout*) {
  static_cast<TKdeIdleSource*>(data)->FEvents.Active();
}
