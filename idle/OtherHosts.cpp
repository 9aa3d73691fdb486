/*
 * Looks for XScreenSaver through the X11 session first, then for the known bus names in table
 * order, and words the first one found as a line for the user. A null session or bus skips its
 * part.
 */
#include "idle/OtherHosts.h"

#include "idle/SessionBus.h"
#include "idle/X11Session.h"

namespace {

// The bus name to ask for, and the program name to show.
struct TBusHost {
  const char* Name;
  const char* Program;
};

const TBusHost BusHosts[] = {
    {"org.mate.ScreenSaver", "mate-screensaver"},
    {"org.xfce.ScreenSaver", "xfce4-screensaver"},
    {"org.cinnamon.ScreenSaver", "cinnamon-screensaver"},
};

std::string Steps(const std::string& host) {
  return host + " runs in this session and starts the screen saver itself: glimmerdust-idle is not needed";
}

}  // namespace

std::string OtherScreenSaverHost(GDBusConnection* bus, const TX11Session* x11) {
  if (x11 != nullptr && x11->XScreenSaverRuns()) return Steps("XScreenSaver");
  if (bus != nullptr) {
    for (const TBusHost& host : BusHosts) {
      if (BusNameHasOwner(bus, host.Name)) return Steps(host.Program);
    }
  }
  return "";
}
