// X11's keys and modifier states as the core knows them: Windows virtual-key codes and shift
// states. GDK's key values are X keysyms and its modifier masks X's own, so both Linux
// backends use these.
#pragma once

#include <X11/Xlib.h>

#include "platform/Controls.h"

// The virtual-key code of an unshifted keysym; VK_UnknownKey for keys without one.
Word KeysymToVirtualKey(unsigned long keysym);
// The key of a press, read from the key itself so that Shift+1 is still the key '1'.
Word VirtualKeyOf(Display* display, const XKeyEvent& event);
TShiftState ShiftStateOf(unsigned state);
// The core's button for an X button number; false for the wheel and side buttons, which are no
// clicks.
bool MouseButtonOf(unsigned xbutton, TMouseButton& button);
// The latest of the motion events queued for event's window, event itself when it is: motion
// that queued up while the program was busy is one notification.
XMotionEvent LatestMotion(Display* display, const XEvent& event);
