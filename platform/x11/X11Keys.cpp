/*
 * Translates X key, modifier and button values into the core's. A key press goes through
 * VirtualKeyOf, which finds the key's plain keysym and has KeysymToVirtualKey turn it into a code.
 * The functions keep no state of their own, but LatestMotion takes events out of the display's
 * queue.
 */
#include "platform/x11/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

Word KeysymToVirtualKey(unsigned long keysym) {
  // Letters have one code for both cases, that of the capital: XK_c gives 'A' + 2, which is 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<Word>('A' + (keysym - XK_a));
  // Keysyms of capitals and digits have the same values as their virtual-key codes, so they pass
  // unchanged.
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<Word>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<Word>(keysym);
  // The codes run on in the keysyms' order: XK_F5 gives 0x70 + 4 = 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<Word>(0x70 + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<Word>(0x60 + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    // Shift+Tab commonly arrives as this keysym; it stays the Tab key, and the shift state tells
    // the difference.
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return VK_TAB;
    case XK_Clear:
    case XK_KP_Begin: return 0x0C;
    case XK_Return:
    case XK_KP_Enter:
    case XK_ISO_Enter: return VK_RETURN;
    case XK_Shift_L:
    case XK_Shift_R: return 0x10;
    case XK_Control_L:
    case XK_Control_R: return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift: return 0x12;
    case XK_Pause:
    case XK_Break: return 0x13;
    case XK_Caps_Lock: return 0x14;
    case XK_Escape: return VK_ESCAPE;
    case XK_space:
    case XK_KP_Space: return VK_SPACE;
    case XK_Page_Up:
    case XK_KP_Page_Up: return VK_PRIOR;
    case XK_Page_Down:
    case XK_KP_Page_Down: return VK_NEXT;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    case XK_Select: return 0x29;
    case XK_Print:
    case XK_Sys_Req: return 0x2C;
    case XK_Insert:
    case XK_KP_Insert: return 0x2D;
    case XK_Delete:
    case XK_KP_Delete: return 0x2E;
    case XK_Help: return 0x2F;
    case XK_Super_L: return 0x5B;
    case XK_Super_R: return 0x5C;
    case XK_Menu: return 0x5D;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Separator: return 0x6C;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Decimal: return 0x6E;
    case XK_KP_Divide: return 0x6F;
    case XK_Num_Lock: return 0x90;
    case XK_Scroll_Lock: return 0x91;
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    case XK_less: return 0xE2;  // the extra key of 102-key keyboards
    default: return VK_UnknownKey;
  }
}

Word VirtualKeyOf(Display* display, const XKeyEvent& event) {
  // Windows names the key, not the character: look the key up at its first level.
  const KeySym plain =
      XkbKeycodeToKeysym(display, static_cast<KeyCode>(event.keycode), XkbGroupForCoreState(event.state), 0);
  const Word key = KeysymToVirtualKey(plain);
  // A layout without Latin letters may give a keysym that has no code here. The second lookup
  // reads the keyboard's first group instead, so with a Latin layout there the key still gets its
  // letter. The cast is needed because Xlib takes a non-const pointer.
  return key != VK_UnknownKey ? key : KeysymToVirtualKey(XLookupKeysym(const_cast<XKeyEvent*>(&event), 0));
}

// Locks and other modifiers are dropped. X reports the state from just before the event, so a
// press does not include its own button.
TShiftState ShiftStateOf(unsigned state) {
  TShiftState shift = 0;
  if ((state & ShiftMask) != 0) shift |= ssShift;
  if ((state & Mod1Mask) != 0) shift |= ssAlt;
  if ((state & ControlMask) != 0) shift |= ssCtrl;
  if ((state & Button1Mask) != 0) shift |= ssLeftBit;
  if ((state & Button3Mask) != 0) shift |= ssRightBit;
  if ((state & Button2Mask) != 0) shift |= ssMiddleBit;
  return shift;
}

// Leaves button unset when it returns false, so callers must test the result first.
bool MouseButtonOf(unsigned xbutton, TMouseButton& button) {
  switch (xbutton) {
    case Button1: button = mbLeft; return true;
    case Button2: button = mbMiddle; return true;
    case Button3: button = mbRight; return true;
    default: return false;
  }
}

XMotionEvent LatestMotion(Display* display, const XEvent& event) {
  // Starts as a copy because the check below writes to it only when it finds an event. That check
  // does not wait, and leaves other windows' events and other types queued.
  XEvent latest = event;
  while (XCheckTypedWindowEvent(display, event.xmotion.window, MotionNotify, &latest)) {
  }
  return latest.xmotion;
}
