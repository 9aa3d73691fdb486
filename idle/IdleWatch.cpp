/*
 * Runs the watch from start to end. It takes the session's lock, opens the bus and the display,
 * chooses an idle source, and connects source, inhibitors and saver through a TIdleHost. Then a
 * GLib main loop waits for events until a signal, a lost session or another screen-saver host
 * quits it. The clean-up after the loop has a fixed order, and a signal that ended the loop is
 * raised again last.
 */
#include "idle/IdleWatch.h"

#include <glib-unix.h>
#include <signal.h>

#include <memory>

#include "idle/ExtIdleNotifySource.h"
#include "idle/IdleHost.h"
#include "idle/InstanceLock.h"
#include "idle/KdeIdleSource.h"
#include "idle/MutterIdleSource.h"
#include "idle/OtherHosts.h"
#include "idle/SaverProcess.h"
#include "idle/Say.h"
#include "idle/ScreenSaverService.h"
#include "idle/SessionBus.h"
#include "idle/SessionManagerInhibitor.h"
#include "idle/SourceChoice.h"
#include "idle/WaylandSession.h"
#include "idle/X11IdleSource.h"
#include "idle/X11Session.h"

namespace {

// What ends the loop: a signal (re-raised once everything is cleaned up), or the session.
struct TEnd {
  // Signal stays 0 when something other than a signal ended the loop; RunIdleWatch then returns 0.
  GMainLoop* Loop = nullptr;
  int Signal = 0;
};

// GLib calls this from the main loop and not inside the signal handler, so ordinary calls are
// allowed here. Removing the source means each signal is caught once.
int OnSignal(void* data, int signal) {
  auto* end = static_cast<TEnd*>(data);
  end->Signal = signal;
  g_main_loop_quit(end->Loop);
  return G_SOURCE_REMOVE;
}

// GLib hands its callback only the data pointer, not the signal's number, so each signal gets its
// own instance that knows it.
template <int Signal>
int Caught(void* data) {
  return OnSignal(data, Signal);
}

// The Wayland kinds dereference wayland and the X11 kind x11 without a test, so kind must come
// from a choice made on an offer of these same parts. NoSource gives null.
std::unique_ptr<TIdleSource> MakeSource(TIdleSourceKind kind, TWaylandSession* wayland, GDBusConnection* bus,
                                        TX11Session* x11) {
  switch (kind) {
    case TIdleSourceKind::ExtIdleNotify:
      return std::make_unique<TExtIdleNotifySource>(*wayland);
    case TIdleSourceKind::KdeIdle:
      return std::make_unique<TKdeIdleSource>(*wayland);
    case TIdleSourceKind::MutterIdleMonitor:
      return std::make_unique<TMutterIdleSource>(bus);
    case TIdleSourceKind::X11:
      return std::make_unique<TX11IdleSource>(x11->XDisplay());
    case TIdleSourceKind::NoSource:
      break;
  }
  return nullptr;
}

// Each fact is tested only after its part is known to exist, so a missing bus or display simply
// counts as not offered.
TSessionOffer Offer(const TWaylandSession* wayland, GDBusConnection* bus, const TX11Session* x11) {
  TSessionOffer offer;
  offer.Wayland = wayland != nullptr;
  offer.WaylandSeat = wayland != nullptr && wayland->Seat() != nullptr;
  offer.ExtIdleNotifier = wayland != nullptr && wayland->ExtIdleNotifier() != nullptr;
  offer.KdeIdle = wayland != nullptr && wayland->KdeIdle() != nullptr;
  offer.MutterIdleMonitor = bus != nullptr && BusNameHasOwner(bus, TMutterIdleSource::BusName);
  offer.X11 = x11 != nullptr && TX11IdleSource::Offered(x11->XDisplay());
  return offer;
}

}  // namespace

int RunIdleWatch(unsigned seconds) {
  pid_t holder = 0;
  std::string error;
  const std::unique_ptr<TInstanceLock> lock = TInstanceLock::Take(holder, error);
  // No lock has two meanings: with an error text the lock could not be taken, status 1; without
  // one another instance holds it, which is no failure, status 0. The holder's process id may be
  // unknown, hence the two messages.
  if (lock == nullptr) {
    if (!error.empty()) {
      Say(error);
      return 1;
    }
    Say(holder != 0 ? "already runs in this session " + ProcessInBrackets(holder) : "already runs in this session");
    return 0;
  }

  // The session's parts; any may be missing. The bus goes last, after all that uses it.
  const std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> busConnection(OpenSessionBus(), g_object_unref);
  GDBusConnection* bus = busConnection.get();
  const std::unique_ptr<TWaylandSession> wayland = TWaylandSession::Open();
  // XScreenSaver can only run on an X11 session's own server.
  const std::unique_ptr<TX11Session> x11 = wayland == nullptr ? TX11Session::Open() : nullptr;

  const TIdleSourceChoice choice = ChooseIdleSource(Offer(wayland.get(), bus, x11.get()));
  if (choice.Kind == TIdleSourceKind::NoSource) {
    Say("cannot watch the idle time: " + choice.Reason);
    return 1;
  }
  // Asked here so that the program ends at once beside another host, and again before each start
  // through the OtherHost hook, since one may appear later.
  const std::string other = OtherScreenSaverHost(bus, x11.get());
  if (!other.empty()) {
    Say(other);
    return 0;
  }

  const std::unique_ptr<TIdleSource> source = MakeSource(choice.Kind, wayland.get(), bus, x11.get());
  // The vector holds bare pointers into these two owners. They are declared before host, so they
  // are destroyed after it.
  std::unique_ptr<TSessionManagerInhibitor> sessionManager;
  std::unique_ptr<TScreenSaverService> screenSaverService;
  std::vector<TInhibitor*> inhibitors;
  if (bus != nullptr) {
    sessionManager = std::make_unique<TSessionManagerInhibitor>(bus);
    inhibitors.push_back(sessionManager.get());
    // On Wayland the compositor applies applications' inhibitors itself; X11 has no such place.
    if (choice.Kind == TIdleSourceKind::X11) {
      screenSaverService = std::make_unique<TScreenSaverService>(bus);
      inhibitors.push_back(screenSaverService.get());
    }
  }
  TWaylandSession* activation = wayland.get();
  TSaverProcess saver(TSaverProcess::BesideThisProgram(),
                      [activation] { return activation != nullptr ? activation->ActivationToken() : ""; });

  TEnd end;
  // Made before the handlers below, because the bus's "closed" handler is given the loop's pointer
  // itself.
  end.Loop = g_main_loop_new(nullptr, FALSE);
  TIdleHost host(*source, saver, inhibitors,
                 {Say, [&] { return OtherScreenSaverHost(bus, x11.get()); }, [&] { g_main_loop_quit(end.Loop); }});

  // The session ends: the display or the bus goes. Quietly, as the session's other programs do.
  const auto sessionGone = [&] { g_main_loop_quit(end.Loop); };
  if (wayland != nullptr) wayland->Attach(sessionGone);
  if (x11 != nullptr) {
    // Null when an X11 session is watched through another source, such as Mutter's monitor; the X
    // events are then dropped.
    auto* x11Source = dynamic_cast<TX11IdleSource*>(source.get());
    x11->Attach([x11Source](const XEvent& event) { if (x11Source != nullptr) x11Source->Handle(event); },
                [&saver] { saver.Stop(); });
  }
  gulong closed = 0;
  if (bus != nullptr) {
    // By default GIO may end the process when the session bus closes. With that off, the handler
    // below quits the loop instead and the clean-up still runs.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    closed = g_signal_connect_swapped(bus, "closed", G_CALLBACK(+[](GMainLoop* loop) { g_main_loop_quit(loop); }),
                                      end.Loop);
  }
  g_unix_signal_add(SIGTERM, Caught<SIGTERM>, &end);
  g_unix_signal_add(SIGINT, Caught<SIGINT>, &end);
  g_unix_signal_add(SIGHUP, Caught<SIGHUP>, &end);

  host.Start(seconds);
  Say("the saver starts after " + std::to_string(seconds) + " s without input (idle time from " + source->Name() +
      ")");
  // Returns after a caught signal, a lost display or bus, or StepAside.
  g_main_loop_run(end.Loop);

  // The saver is stopped while the display and the bus objects still exist.
  saver.Stop();
  // The display may be gone too: what is left to undo there is not worth a word.
  if (x11 != nullptr) x11->Detach();
  // The handler holds the loop's pointer, so it goes before the loop is released; closed is 0 when
  // there was no bus.
  if (closed != 0) g_signal_handler_disconnect(bus, closed);
  g_main_loop_unref(end.Loop);
  if (end.Signal != 0) {
    // Ended by the signal, as its sender expects, once nothing is left behind.
    signal(end.Signal, SIG_DFL);
    // The default action ends the process here, so the destructors of the locals above do not run.
    // What has to be undone for a signal must therefore be done explicitly before this line, as
    // Stop and Detach are.
    raise(end.Signal);
  }
  return 0;
}
