#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/x11/X11Keys.h"

namespace {

// Expected codes are the Windows virtual-key numbers as Windows documents them.
TEST(KeysTest, KeysymsBecomeTheirWindowsVirtualKeys) {
  const struct {
    const char* Name;
    unsigned long Keysym;
    Word Key;
  } cases[] = {
      {"a", XK_a, 0x41},
      {"z", XK_z, 0x5A},
      {"A", XK_A, 0x41},
      {"7", XK_7, 0x37},
      {"F1", XK_F1, 0x70},
      {"F10", XK_F10, 0x79},
      {"F24", XK_F24, 0x87},
      {"KP_5", XK_KP_5, 0x65},
      {"Shift_L", XK_Shift_L, 0x10},
      {"Control_R", XK_Control_R, 0x11},
      {"Alt_L", XK_Alt_L, 0x12},
      {"ISO_Level3_Shift", XK_ISO_Level3_Shift, 0x12},
      {"Super_L", XK_Super_L, 0x5B},
      {"Escape", XK_Escape, 0x1B},
      {"Return", XK_Return, 0x0D},
      {"KP_Enter", XK_KP_Enter, 0x0D},
      {"Tab", XK_Tab, 0x09},
      {"ISO_Left_Tab", XK_ISO_Left_Tab, 0x09},
      {"space", XK_space, 0x20},
      {"KP_Left", XK_KP_Left, 0x25},
      {"Page_Down", XK_Page_Down, 0x22},
      {"Delete", XK_Delete, 0x2E},
      {"semicolon", XK_semicolon, 0xBA},
      {"less", XK_less, 0xE2},
      // No virtual key of their own: still a key, never 0.
      {"Hiragana", XK_Hiragana, VK_UnknownKey},
      {"eacute", XK_eacute, VK_UnknownKey},
      {"NoSymbol", NoSymbol, VK_UnknownKey},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysymToVirtualKey(c.Keysym), c.Key) << c.Name;
}

// "Any key" ends the saver only if every key has a code: none may come out as 0.
TEST(KeysTest, NoKeysymGivesZero) {
  for (unsigned long keysym = 0; keysym <= 0xFFFF; ++keysym) ASSERT_NE(KeysymToVirtualKey(keysym), 0) << keysym;
  for (const unsigned long keysym : {0x1000000UL, 0x100FFFFUL, 0x1008FF11UL, 0xFFFFFFFFUL})
    EXPECT_NE(KeysymToVirtualKey(keysym), 0) << keysym;
}

TEST(KeysTest, ModifierMasksBecomeShiftStates) {
  const struct {
    unsigned State;
    TShiftState Shift;
  } cases[] = {
      {0, 0},
      {ShiftMask, ssShift},
      {Mod1Mask | ControlMask, ssAlt | ssCtrl},
      {Button1Mask | Button2Mask | Button3Mask, ssLeftBit | ssMiddleBit | ssRightBit},
      {LockMask | Mod2Mask | Mod4Mask, 0},  // Caps Lock, Num Lock and Super are no shift state
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftStateOf(c.State), c.Shift) << c.State;
}

}  // namespace
