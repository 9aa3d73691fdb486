// GDK key and modifier values as the core knows them: Windows virtual-key codes and shift states.
#pragma once

#include <gdk/gdk.h>

#include "platform/Controls.h"

// Mouse buttons held, after the core's ssShift, ssAlt and ssCtrl as in the classic set.
inline constexpr TShiftState ssLeftBit = 1u << 3;
inline constexpr TShiftState ssRightBit = 1u << 4;
inline constexpr TShiftState ssMiddleBit = 1u << 5;

// The virtual-key code of an unshifted key value; keys without one get VK_UnknownKey, never 0,
// so that "any key" still sees them.
inline constexpr Word VK_UnknownKey = 0xFF;
Word KeyvalToVirtualKey(guint keyval);
// The key of a press, read from the hardware key so that Shift+1 is still the key '1'.
Word VirtualKeyOf(const GdkEventKey& event);
TShiftState ShiftStateOf(guint state);
