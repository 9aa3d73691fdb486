#include "idle/SourceChoice.h"

TIdleSourceChoice ChooseIdleSource(const TSessionOffer& offer) {
  if (offer.Wayland && offer.WaylandSeat) {
    if (offer.ExtIdleNotifier) return {TIdleSourceKind::ExtIdleNotify, ""};
    if (offer.KdeIdle) return {TIdleSourceKind::KdeIdle, ""};
  }
  if (offer.MutterIdleMonitor) return {TIdleSourceKind::MutterIdleMonitor, ""};
  // On a Wayland session the X server is Xwayland, which hears only its own clients' input:
  // its idle time would pass while the user types into any other window.
  if (offer.Wayland)
    return {TIdleSourceKind::NoSource,
            "the Wayland compositor offers no idle time (neither ext-idle-notify-v1 nor org_kde_kwin_idle"
            ", and no org.gnome.Mutter.IdleMonitor on the session bus)"};
  if (offer.X11) return {TIdleSourceKind::X11, ""};
  return {TIdleSourceKind::NoSource, "no session to watch: neither WAYLAND_DISPLAY nor DISPLAY names a display that answers"};
}
