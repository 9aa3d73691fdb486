// Which idle source each kind of session gets.
#include <gtest/gtest.h>

#include "idle/SourceChoice.h"

namespace {

TSessionOffer Wayland() {
  TSessionOffer offer;
  offer.Wayland = true;
  offer.WaylandSeat = true;
  return offer;
}

TEST(IdleSourceChoice, TheFirstTheSessionOffers) {
  struct TCase {
    const char* Session;
    TSessionOffer Offer;
    TIdleSourceKind Kind;
  };
  TSessionOffer plasma = Wayland();
  plasma.ExtIdleNotifier = true;
  plasma.KdeIdle = true;
  TSessionOffer sway17 = Wayland();
  sway17.KdeIdle = true;
  TSessionOffer gnomeWayland = Wayland();
  gnomeWayland.MutterIdleMonitor = true;
  TSessionOffer gnomeX11;
  gnomeX11.MutterIdleMonitor = true;
  gnomeX11.X11 = true;
  TSessionOffer openbox;
  openbox.X11 = true;
  // A seatless compositor has no input to time: GNOME's monitor still counts.
  TSessionOffer seatless = gnomeWayland;
  seatless.WaylandSeat = false;
  seatless.ExtIdleNotifier = true;
  const TCase cases[] = {
      {"KDE Plasma 5.27", plasma, TIdleSourceKind::ExtIdleNotify},
      {"sway 1.7", sway17, TIdleSourceKind::KdeIdle},
      {"GNOME on Wayland", gnomeWayland, TIdleSourceKind::MutterIdleMonitor},
      {"GNOME on X11", gnomeX11, TIdleSourceKind::MutterIdleMonitor},
      {"openbox", openbox, TIdleSourceKind::X11},
      {"a seatless compositor beside GNOME's monitor", seatless, TIdleSourceKind::MutterIdleMonitor},
  };
  for (const TCase& c : cases) {
    const TIdleSourceChoice choice = ChooseIdleSource(c.Offer);
    EXPECT_EQ(choice.Kind, c.Kind) << c.Session;
    EXPECT_EQ(choice.Reason, "") << c.Session;
  }
}

TEST(IdleSourceChoice, NoneWithAReason) {
  // Xwayland's idle time would count only its own clients' input: a Wayland session without
  // an idle protocol is not watched through it.
  TSessionOffer bareWayland = Wayland();
  bareWayland.X11 = true;
  TIdleSourceChoice choice = ChooseIdleSource(bareWayland);
  EXPECT_EQ(choice.Kind, TIdleSourceKind::NoSource);
  EXPECT_NE(choice.Reason.find("offers no idle time"), std::string::npos) << choice.Reason;

  choice = ChooseIdleSource(TSessionOffer{});
  EXPECT_EQ(choice.Kind, TIdleSourceKind::NoSource);
  EXPECT_NE(choice.Reason.find("neither WAYLAND_DISPLAY nor DISPLAY"), std::string::npos) << choice.Reason;
}

}  // namespace
