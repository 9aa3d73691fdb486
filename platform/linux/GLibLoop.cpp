/*
 * Timers here are GLib sources that carry their own due time, and stop signals arrive as sources
 * on the same default main loop. StartScheduledTimer builds a source, DispatchTimer ticks and
 * re-arms it, and FinalizeTimer frees its callback. TTerminateSignals keeps one source per signal
 * until it is destroyed.
 */
#include "platform/linux/GLibLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>

#include "platform/os/Os.h"

namespace {

struct TScheduledTimer {
  // Must stay first: GLib allocates the whole struct, and the casts treat both addresses as one.
  GSource Source;
  gint64 IntervalUs;
  gint64 DueUs;
  std::function<void()>* Tick;
};

gboolean DispatchTimer(GSource* source, GSourceFunc, gpointer) {
  auto* timer = reinterpret_cast<TScheduledTimer*>(source);
  (*timer->Tick)();
  if (g_source_is_destroyed(source)) return G_SOURCE_REMOVE;  // the tick stopped its own timer
  timer->DueUs += timer->IntervalUs;
  const gint64 now = g_get_monotonic_time();
  // Skips missed ticks: with a 40 ms interval, due at 140 and now 190, it adds 2 intervals, giving
  // 220.
  if (timer->DueUs <= now) timer->DueUs += ((now - timer->DueUs) / timer->IntervalUs + 1) * timer->IntervalUs;
  g_source_set_ready_time(source, timer->DueUs);
  return G_SOURCE_CONTINUE;
}

void FinalizeTimer(GSource* source) { delete reinterpret_cast<TScheduledTimer*>(source)->Tick; }

GSourceFuncs TimerFuncs = {nullptr, nullptr, DispatchTimer, FinalizeTimer, nullptr, nullptr};

// One for each signal watched: the program ends by the signal that stopped it.
struct TSignalWatch {
  int Signal;
  std::function<void()>* OnTerminate;
};

gboolean OnSignal(gpointer data) {
  const auto* watch = static_cast<const TSignalWatch*>(data);
  // Noted first, so the signal is on record before the callback runs.
  Os::NoteStopSignal(watch->Signal);
  (*watch->OnTerminate)();
  return G_SOURCE_CONTINUE;
}

}  // namespace

unsigned StartScheduledTimer(unsigned intervalMs, int priority, std::function<void()> tick) {
  GSource* source = g_source_new(&TimerFuncs, sizeof(TScheduledTimer));
  auto* timer = reinterpret_cast<TScheduledTimer*>(source);
  // Zero becomes 1 ms, since DispatchTimer divides by the interval.
  timer->IntervalUs = static_cast<gint64>(intervalMs > 0 ? intervalMs : 1) * 1000;
  timer->DueUs = g_get_monotonic_time() + timer->IntervalUs;
  timer->Tick = new std::function<void()>(std::move(tick));
  g_source_set_priority(source, priority);
  g_source_set_ready_time(source, timer->DueUs);
  const unsigned id = g_source_attach(source, nullptr);
  // The loop's own reference now keeps the source alive until it is removed.
  g_source_unref(source);
  return id;
}

TTerminateSignals::TTerminateSignals(std::function<void()> onTerminate) : FOnTerminate(std::move(onTerminate)) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 3; ++i) {
    auto* watch = new TSignalWatch{signals[i], &FOnTerminate};
    FSources[i] = g_unix_signal_add_full(G_PRIORITY_DEFAULT, signals[i], OnSignal, watch,
                                         [](gpointer data) { delete static_cast<TSignalWatch*>(data); });
  }
}

TTerminateSignals::~TTerminateSignals() {
  for (const unsigned source : FSources) g_source_remove(source);
}
