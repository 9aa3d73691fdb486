// Screen-saver hosts that may already run in the session and start savers themselves:
// XScreenSaver (on X11), mate-screensaver, xfce4-screensaver and cinnamon-screensaver (on the
// session bus). Where one runs, glimmerdust-idle is not needed, and two savers must not start.
#pragma once

#include <gio/gio.h>

#include <string>

class TX11Session;

// "" when none runs; else one line that names it. bus and x11 may be nullptr.
std::string OtherScreenSaverHost(GDBusConnection* bus, const TX11Session* x11);
