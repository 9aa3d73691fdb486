/*
 * Reports when the user has been idle for a set time and when input returns, using two alarms on
 * the X server's idle counter. Watch arms the idle alarm; after that, each alarm's notification,
 * passed in through Handle, arms the other alarm and then runs the matching callback, so the two
 * alternate. Restart measures the idle time afresh from the counter's present value.
 */
#include "idle/X11IdleSource.h"

#include <cstring>

namespace {

XSyncCounter IdleCounter(Display* display) {
  int count = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
  XSyncCounter found = None;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(counters[i].name, "IDLETIME") == 0) found = counters[i].counter;
  }
  if (counters != nullptr) XSyncFreeSystemCounterList(counters);
  return found;
}

// Splits the number into a signed high half and an unsigned low half: 300000 becomes 0 and 300000,
// -1 becomes -1 and 0xffffffff.
XSyncValue Value(std::int64_t value) {
  XSyncValue result;
  XSyncIntsToValue(&result, static_cast<unsigned>(value & 0xffffffff), static_cast<int>(value >> 32));
  return result;
}

std::int64_t Int64(const XSyncValue& value) {
  return (static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
}

}  // namespace

bool TX11IdleSource::Offered(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XSyncQueryExtension(display, &eventBase, &errorBase) && XSyncInitialize(display, &major, &minor) &&
         IdleCounter(display) != None;
}

TX11IdleSource::TX11IdleSource(Display* display) : FDisplay(display) {
  int errorBase = 0;
  XSyncQueryExtension(display, &FEventBase, &errorBase);
  FCounter = IdleCounter(display);
}

TX11IdleSource::~TX11IdleSource() {
  if (FIdleAlarm != None) XSyncDestroyAlarm(FDisplay, FIdleAlarm);
  if (FActiveAlarm != None) XSyncDestroyAlarm(FDisplay, FActiveAlarm);
  XFlush(FDisplay);
}

void TX11IdleSource::Watch(unsigned seconds, TIdleEvents events) {
  FSeconds = seconds;
  FEvents = std::move(events);
  Arm(FIdleAlarm, static_cast<std::int64_t>(seconds) * 1000, XSyncPositiveComparison);
}

void TX11IdleSource::Restart() {
  const std::int64_t idle = IdleNow();
  // The counter runs on, so the wait is added to it: with 300 seconds set and 400000 ms already
  // idle, the idle alarm waits for 700000 and the active alarm for a fall to 399999. At 0 there is
  // nothing to fall from, so the active alarm is left as it is.
  Arm(FIdleAlarm, idle + static_cast<std::int64_t>(FSeconds) * 1000, XSyncPositiveComparison);
  // Input before that alarm puts the usual one back.
  if (idle > 0) Arm(FActiveAlarm, idle - 1, XSyncNegativeTransition);
}

bool TX11IdleSource::Handle(const XEvent& event) {
  if (event.type != FEventBase + XSyncAlarmNotify) return false;
  const auto& notify = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
  if (notify.alarm == FIdleAlarm) {
    // Input sets the counter to 0: back under the idle time, whatever it had reached.
    Arm(FActiveAlarm, static_cast<std::int64_t>(FSeconds) * 1000 - 1, XSyncNegativeTransition);
    // Runs after the arming, so that a callback which calls Restart has the last word on the
    // alarms.
    FEvents.Idle();
  } else if (notify.alarm == FActiveAlarm) {
    Arm(FIdleAlarm, static_cast<std::int64_t>(FSeconds) * 1000, XSyncPositiveComparison);
    FEvents.Active();
  }
  return true;
}

// An alarm whose test holds fires once and goes inactive (its delta is 0) until armed again.
void TX11IdleSource::Arm(XSyncAlarm& alarm, std::int64_t milliseconds, XSyncTestType test) {
  XSyncAlarmAttributes attributes{};
  attributes.trigger.counter = FCounter;
  attributes.trigger.value_type = XSyncAbsolute;
  attributes.trigger.test_type = test;
  attributes.trigger.wait_value = Value(milliseconds);
  attributes.delta = Value(0);
  attributes.events = True;
  const unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCATestType | XSyncCAValue | XSyncCADelta |
                             XSyncCAEvents;
  if (alarm == None)
    alarm = XSyncCreateAlarm(FDisplay, mask, &attributes);
  else
    XSyncChangeAlarm(FDisplay, alarm, mask, &attributes);
  // Requests wait in Xlib's buffer; without the flush the server might not see the alarm while the
  // loop sleeps.
  XFlush(FDisplay);
}

std::int64_t TX11IdleSource::IdleNow() const {
  XSyncValue value;
  // A failed query counts as no idle time, so Restart then waits for the same value as Watch.
  if (!XSyncQueryCounter(FDisplay, FCounter, &value)) return 0;
  return Int64(value);
}
