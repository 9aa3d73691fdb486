// "/c" and anything else: the "Settings" dialog of the system's own controls; Return saves
// the 12 bytes the Linux build writes for the same settings, Esc and the close box do not.
#include <gtest/gtest.h>

#include <map>

#include "ScrProcess.h"

namespace {

using Bytes = std::vector<unsigned char>;

// What the Linux build writes for the defaults: colour 0x0000FF00, random colours, 100.
const Bytes Defaults = {0x00, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00};
// Little-endian fields: colour 0x000000FF, flag 0 for a fixed colour, count 0x0A = 10.
const Bytes RedTen = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00};

bool IsVisibleSettings(HWND window) {
  // A longer title is cut to 31 characters, which still cannot equal "Settings".
  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  return IsWindowVisible(window) && std::wstring(title) == L"Settings";
}

// Groups the dialog's descendants by class name. EnumChildWindows also goes into children of
// children, so controls inside the panels are counted too. The map can be passed by address
// because the enumeration is finished before the call returns.
std::map<std::wstring, std::vector<HWND>> ChildrenByClass(HWND dialog) {
  std::map<std::wstring, std::vector<HWND>> children;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) {
        (*reinterpret_cast<std::map<std::wstring, std::vector<HWND>>*>(data))[ClassOf(child)].push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// Three ways to open the dialog, each with its own stored file: none, which shows the defaults;
// red and ten; and a count of 0x1388 = 5000, which the slider shows as its maximum, 1000.
TEST(SettingsDialogTest, ShowsTheStoredSettingsInTheSystemsControls) {
  const struct {
    const wchar_t* Arguments;
    Bytes File;
    int Count;
    bool Random;
  } cases[] = {{L"/c", {}, 100, true},
               {L"", RedTen, 10, false},
               {L"/c:4242", {0, 0xFF, 0, 0, 1, 0, 0, 0, 0x88, 0x13, 0, 0}, 1000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.Count);
    TScrProcess settings(c.Arguments, c.File);
    const HWND dialog = settings.WaitForWindow(IsVisibleSettings);
    ASSERT_NE(dialog, nullptr);

    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 353);
    EXPECT_EQ(client.bottom, 392);
    // The whole window in the middle of the screen, its frame and caption included.
    RECT frame;
    GetWindowRect(dialog, &frame);
    // Integer division drops the odd pixel: a frame 359 wide on a screen 1024 wide starts at 665 /
    // 2 = 332.
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    EXPECT_NE(style & WS_CAPTION, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0) << "a fixed dialog";

    // Not const, because operator[] adds an empty list for a class that is absent; the size check
    // then reports 0.
    auto children = ChildrenByClass(dialog);
    EXPECT_EQ(children[L"Button"].size(), 3u);  // OK, Cancel, the check box
    EXPECT_EQ(children[L"Static"].size(), 2u);
    EXPECT_EQ(children[L"GlimmerdustPanel"].size(), 3u);
    EXPECT_EQ(children[L"GlimmerdustImage"].size(), 1u);
    EXPECT_EQ(children[L"GlimmerdustSpeedButton"].size(), 1u);
    // An assertion, since the next line takes element 0.
    ASSERT_EQ(children[TRACKBAR_CLASSW].size(), 1u);
    const HWND slider = children[TRACKBAR_CLASSW][0];
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 1000);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0), 100);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), c.Count);
    EXPECT_NE(GetWindowLongPtrW(slider, GWL_STYLE) & TBS_BOTH, 0);
    HWND checkBox = nullptr;
    // FindWindowExW looks only at direct children, and the check box sits in one of the panels, so
    // each panel is searched until one has it.
    for (const HWND panel : children[L"GlimmerdustPanel"]) {
      if (checkBox == nullptr) checkBox = FindWindowExW(panel, nullptr, L"Button", L"Use random color");
    }
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(SendMessageW(checkBox, BM_GETCHECK, 0, 0), c.Random ? BST_CHECKED : BST_UNCHECKED);

    PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(settings.WaitForExit(), 0);
  }
}

// As in the system's own dialogs, the default frame is on the button Enter presses: the focused
// button, or OK while the focus is on neither button.
TEST(SettingsDialogTest, TheDefaultFrameFollowsTheFocusedButton) {
  TScrProcess settings(L"/c");
  const HWND dialog = settings.WaitForWindow(IsVisibleSettings);
  ASSERT_NE(dialog, nullptr);
  auto children = ChildrenByClass(dialog);
  const HWND ok = FindWindowExW(dialog, nullptr, L"Button", L"OK");
  const HWND cancel = FindWindowExW(dialog, nullptr, L"Button", L"Cancel");
  ASSERT_EQ(children[TRACKBAR_CLASSW].size(), 1u);
  const HWND slider = children[TRACKBAR_CLASSW][0];
  HWND checkBox = nullptr;
  for (const HWND panel : children[L"GlimmerdustPanel"]) {
    if (checkBox == nullptr) checkBox = FindWindowExW(panel, nullptr, L"Button", L"Use random color");
  }
  ASSERT_TRUE(ok != nullptr && cancel != nullptr && checkBox != nullptr);
  // The focus belongs to a thread of another process, which GetFocus would not report. A failed
  // query gives nullptr, so the wait below simply asks again.
  const auto focus = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) ? info.hwndFocus : nullptr;
  };
  // Button types are numbers in the low bits, not separate flags, so the whole type field is
  // masked out and compared. Testing the bit of BS_DEFPUSHBUTTON (1) alone would also accept
  // BS_AUTOCHECKBOX (3).
  const auto isDefault = [](HWND button) {
    return (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };

  // The steps build on each other: each after the first sends one Tab from where the last one
  // ended, so their order is the tab order. The round OK, Cancel, slider, check box, OK also shows
  // that the focus wraps. The last step leaves it on Cancel for the Enter that follows.
  const struct {
    const char* Name;
    HWND Focus;
    HWND Default;
  } steps[] = {{"opened", ok, ok},
               {"Tab to Cancel", cancel, cancel},
               {"Tab to the slider", slider, ok},
               {"Tab to the check box", checkBox, ok},
               {"Tab to OK", ok, ok},
               {"Tab to Cancel again", cancel, cancel}};
  bool first = true;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    if (!first) PostMessageW(dialog, WM_KEYDOWN, VK_TAB, 0);
    first = false;
    // The Tab is only posted, and the other process handles it in its own time. Without the wait,
    // the styles could be read before the focus moves.
    ASSERT_TRUE(PumpUntil([&] { return focus() == step.Focus; }));
    EXPECT_EQ(isDefault(ok), step.Default == ok);
    EXPECT_EQ(isDefault(cancel), step.Default == cancel);
  }
  // Enter presses the button with the frame: Cancel, which saves nothing.
  PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(settings.WaitForExit(), 0);
  // The exit code is 0 for OK and Cancel alike; only the file tells them apart. None was placed
  // here, so no bytes means that nothing was saved.
  EXPECT_TRUE(settings.SettingsBytes().empty());
}

// Each case gives the file before and the bytes expected after. Flag byte 2 followed by 7, 7, 7 is
// saved as 1, 0, 0, 0: a nonzero flag is written back in its normal form. An empty Expected means
// that no settings were written, while Esc over red and ten must leave those bytes unchanged.
TEST(SettingsDialogTest, ReturnSavesEscapeAndTheCloseBoxDoNot) {
  const struct {
    const char* Name;
    UINT Message;
    WPARAM WParam;
    Bytes File;
    Bytes Expected;
  } cases[] = {
      {"Return, no file", WM_KEYDOWN, VK_RETURN, {}, Defaults},
      {"Return, red and ten", WM_KEYDOWN, VK_RETURN, RedTen, RedTen},
      {"Return, flag byte 2", WM_KEYDOWN, VK_RETURN, {0xFF, 0, 0, 0, 2, 7, 7, 7, 0x0A, 0, 0, 0},
       {0xFF, 0, 0, 0, 1, 0, 0, 0, 0x0A, 0, 0, 0}},
      {"Space on OK", WM_KEYDOWN, VK_SPACE, {}, Defaults},
      {"Esc", WM_KEYDOWN, VK_ESCAPE, RedTen, RedTen},
      {"Esc, no file", WM_KEYDOWN, VK_ESCAPE, {}, {}},
      {"close box", WM_SYSCOMMAND, SC_CLOSE, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new process in a new folder for each case, so no case sees a file that another one saved.
    TScrProcess settings(L"/c", c.File);
    const HWND dialog = settings.WaitForWindow(IsVisibleSettings);
    ASSERT_NE(dialog, nullptr);
    PostMessageW(dialog, c.Message, c.WParam, 0);
    // The exit comes before the file is read, so a save has been completed by then.
    EXPECT_EQ(settings.WaitForExit(), 0);
    EXPECT_EQ(settings.SettingsBytes(), c.Expected);
  }
}

}  // namespace
