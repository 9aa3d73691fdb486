// Idle time from the X server: its IDLETIME counter (the SYNC extension), with one alarm when
// the counter reaches the idle time and one when input sets it back. Any X11 desktop has it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <cstdint>

#include "idle/IdleSource.h"

class TX11IdleSource : public TIdleSource {
 public:
  // false where the server has no SYNC extension or no IDLETIME counter.
  static bool Offered(Display* display);

  explicit TX11IdleSource(Display* display);
  ~TX11IdleSource() override;
  TX11IdleSource(const TX11IdleSource&) = delete;
  TX11IdleSource& operator=(const TX11IdleSource&) = delete;

  void Watch(unsigned seconds, TIdleEvents events) override;
  void Restart() override;
  std::string Name() const override { return "the X server's IDLETIME"; }

  // An event of the display's; false when it is not this source's.
  bool Handle(const XEvent& event);

 private:
  // Arms alarm to fire when the counter crosses milliseconds, upwards or downwards.
  void Arm(XSyncAlarm& alarm, std::int64_t milliseconds, XSyncTestType test);
  std::int64_t IdleNow() const;

  Display* const FDisplay;
  int FEventBase = 0;
  XSyncCounter FCounter = None;
  TIdleEvents FEvents;
  unsigned FSeconds = 0;
  XSyncAlarm FIdleAlarm = None;
  XSyncAlarm FActiveAlarm = None;
};
