// X11's keys and modifier states as the core knows them: Windows virtual-key codes and shift
// states. GDK's key values are X keysyms and its modifier masks X's own, so both Linux
// backends use these.
#pragma once

#include <X11/Xlib.h>

#include "platform/Controls.h"

// Mouse buttons held, after the core's ssShift, ssAlt and ssCtrl as in the classic set.
inline constexpr TShiftState ssLeftBit = 1u << 3;
inline constexpr TShiftState ssRightBit = 1u << 4;
inline constexpr TShiftState ssMiddleBit = 1u << 5;

// The virtual-key code of an unshifted keysym; keys without one get VK_UnknownKey, never 0,
// so that "any key" still sees them.
inline constexpr Word VK_UnknownKey = 0xFF;
Word KeysymToVirtualKey(unsigned long keysym);
// The key of a press, read from the key itself so that Shift+1 is still the key '1'.
Word VirtualKeyOf(Display* display, const XKeyEvent& event);
TShiftState ShiftStateOf(unsigned state);
