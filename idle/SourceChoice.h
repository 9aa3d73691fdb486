// Which idle source a session gets: the first it offers of the Wayland idle protocols
// (ext-idle-notify-v1, then KDE's older org_kde_kwin_idle), GNOME's idle monitor on the
// session bus, and the X server's idle time. Decided from what the session offers alone, so
// that the rule is tested without a session.
#pragma once

#include <string>

enum class TIdleSourceKind { NoSource, ExtIdleNotify, KdeIdle, MutterIdleMonitor, X11 };

struct TSessionOffer {
  // A Wayland compositor answered at WAYLAND_DISPLAY.
  bool Wayland = false;
  bool WaylandSeat = false;
  bool ExtIdleNotifier = false;
  bool KdeIdle = false;
  // org.gnome.Mutter.IdleMonitor has an owner on the session bus.
  bool MutterIdleMonitor = false;
  // An X server answered at DISPLAY.
  bool X11 = false;
};

struct TIdleSourceChoice {
  TIdleSourceKind Kind = TIdleSourceKind::NoSource;
  // With NoSource: why no source fits, as one line.
  std::string Reason;
};

TIdleSourceChoice ChooseIdleSource(const TSessionOffer& offer);
