// "/s": a full-screen, always-on-top window that the first key or click ends with code 0.
#include <gtest/gtest.h>

#include "ScrProcess.h"

namespace {

bool IsVisibleSaver(HWND window) {
  return IsWindowVisible(window) && ClassOf(window) == L"GlimmerdustForm";
}

TEST(SaverTest, CoversTheScreenOnTopAndEndsAtTheFirstKeyOrClick) {
  const struct {
    const char* Name;
    bool ToImage;
    UINT Message;
    WPARAM WParam;
  } cases[] = {
      {"key", false, WM_KEYDOWN, 'A'},
      {"system key", false, WM_SYSKEYDOWN, VK_F10},
      {"Esc", false, WM_KEYDOWN, VK_ESCAPE},
      {"left button", true, WM_LBUTTONDOWN, MK_LBUTTON},
      {"right button", true, WM_RBUTTONDOWN, MK_RBUTTON},
      {"middle button", true, WM_MBUTTONDOWN, MK_MBUTTON},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScrProcess saver(L"/s");
    ASSERT_TRUE(saver.Started());
    const HWND form = saver.WaitForWindow(IsVisibleSaver);
    ASSERT_NE(form, nullptr);

    RECT bounds;
    GetWindowRect(form, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(bounds.bottom, GetSystemMetrics(SM_CYSCREEN));
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_NE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Owned by the hidden application window: no task-bar button of its own.
    const HWND owner = GetWindow(form, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));

    const HWND image = FindWindowExW(form, nullptr, L"GlimmerdustImage", nullptr);
    ASSERT_NE(image, nullptr);
    RECT client;
    GetClientRect(image, &client);
    EXPECT_EQ(client.right, bounds.right);
    EXPECT_EQ(client.bottom, bounds.bottom);

    PostMessageW(c.ToImage ? image : form, c.Message, c.WParam, MAKELPARAM(10, 10));
    EXPECT_EQ(saver.WaitForExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(saver.SettingsPath())) << "the saver only reads its settings";
  }
}

// A turn of the wheel is no reason to stop; the key after it is.
TEST(SaverTest, TheWheelDoesNotEndIt) {
  TScrProcess saver(L"/S");
  const HWND form = saver.WaitForWindow(IsVisibleSaver);
  ASSERT_NE(form, nullptr);
  const HWND image = FindWindowExW(form, nullptr, L"GlimmerdustImage", nullptr);
  PostMessageW(image, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
  // Sent after the posted wheel message has been taken: the program answered, so it lived.
  DWORD_PTR answer = 0;
  PumpUntil([&] { return SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, 100, &answer) != 0; });
  EXPECT_TRUE(saver.Running());
  PostMessageW(form, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(saver.WaitForExit(), 0);
}

}  // namespace
