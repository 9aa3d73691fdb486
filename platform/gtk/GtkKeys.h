// The key of a GDK key press as the core knows it (the table is X11's: GDK's key values are
// X keysyms, its modifier masks X's own).
#pragma once

#include <gdk/gdk.h>

#include "platform/x11/X11Keys.h"

// The key of a press, read from the hardware key so that Shift+1 is still the key '1'.
Word VirtualKeyOf(const GdkEventKey& event);
