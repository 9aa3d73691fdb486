// Opening the display named by DISPLAY, for the X11 backend and the GTK module on X11.
#pragma once

#include <X11/Xlib.h>

// The connection to the display DISPLAY names; throws ENoDisplay with a one-line reason when
// DISPLAY is unset, nobody serves it, or it names a screen the server does not have.
Display* OpenDisplay();
