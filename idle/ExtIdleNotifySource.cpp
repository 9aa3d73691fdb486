/*
 * Keeps one notification object with the compositor and passes its two events on to the callbacks
 * given to Watch. Watch must come before Restart, which reuses the stored time and callbacks.
 */
#include "idle/ExtIdleNotifySource.h"

#include "ext-idle-notify-v1-client-protocol.h"

TExtIdleNotifySource::~TExtIdleNotifySource() {
  if (FNotification != nullptr) ext_idle_notification_v1_destroy(FNotification);
}

void TExtIdleNotifySource::Watch(unsigned seconds, TIdleEvents events) {
  FSeconds = seconds;
  FEvents = std::move(events);
  Restart();
}

// A new notification counts from its creation.
void TExtIdleNotifySource::Restart() {
  // The old notification goes first, so that only one is counting and an idle period is not
  // reported twice.
  if (FNotification != nullptr) ext_idle_notification_v1_destroy(FNotification);
  // The protocol counts in milliseconds; the longest time, 86400 s, gives 86400000, which fits in
  // 32 bits.
  FNotification = ext_idle_notifier_v1_get_idle_notification(FSession.ExtIdleNotifier(), FSeconds * 1000,
                                                             FSession.Seat());
  // Static because libwayland keeps the pointer, not a copy.
  static const ext_idle_notification_v1_listener Listener = {Idled, Resumed};
  ext_idle_notification_v1_add_listener(FNotification, &Listener, this);
  FSession.Flush();
}

void TExtIdleNotifySource::Idled(void* data, ext_idle_notification_v1*) {
  static_cast<TExtIdleNotifySource*>(data)->FEvents.Idle();
}

void TExtIdleNotifySource::Resumed(void* data, ext_idle_notification_v1*) {
  static_cast<TExtIdleNotifySource*>(data)->FEvents.Active();
}
