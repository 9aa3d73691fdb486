// What the Linux backends take from GLib's main loop: timers that keep to their schedule, and
// the signals that ask the program to end.
#pragma once

#include <functional>

// Calls tick every intervalMs at the given GLib priority, on a fixed schedule (start plus a
// whole number of intervals): a tick that comes late is delivered once, and the next one keeps
// to the schedule, so ticks neither pile up nor drift. Returns the source id for g_source_remove.
unsigned StartScheduledTimer(unsigned intervalMs, int priority, std::function<void()> tick);

// While it exists, SIGTERM, SIGINT and SIGHUP (screen-saver hosts end savers with SIGTERM and
// wait) call onTerminate from the loop, never from the signal handler itself, and the program
// ends by the signal once it has cleaned up (Os::NoteStopSignal).
class TTerminateSignals {
 public:
  explicit TTerminateSignals(std::function<void()> onTerminate);
  ~TTerminateSignals();
  TTerminateSignals(const TTerminateSignals&) = delete;
  TTerminateSignals& operator=(const TTerminateSignals&) = delete;

 private:
  std::function<void()> FOnTerminate;
  unsigned FSources[3] = {};
};
