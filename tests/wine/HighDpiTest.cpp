// The settings dialog on a screen that reports 144 dpi (Windows' "150 %" text size, a
// compatibility setting, Wine's LogPixels): its layout does not grow, so the text of every
// control keeps the 13-pixel character height it was laid out for, and fits. The dialog runs in
// this process on the Win32 backend, where its fonts can be read; the test runs in a Wine
// prefix of its own at that dpi (tests/wine/in-private-wine.sh --dpi 144).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "shell/GlimmerdustU3.h"
// After the project's own headers, whose names its macros would rename.
#include "platform/os/WinHeaders.h"

namespace {

struct TControlText {
  std::wstring Text;
  LONG Height = 0;  // lfHeight of its font
  LONG Width = 0;   // of its text in that font
  LONG Room = 0;    // the control's width
};

std::vector<TControlText> TextControls(HWND dialog) {
  std::vector<TControlText> found;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) {
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, 32);
        // The system's controls with text of their own; the panels draw none but a blank.
        if (std::wstring(kind) != L"Button" && std::wstring(kind) != L"Static") return TRUE;
        TControlText control;
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        control.Text = text;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        LOGFONTW description{};
        if (font != nullptr && GetObjectW(font, sizeof(description), &description) != 0) {
          control.Height = description.lfHeight;
          const HDC dc = GetDC(child);
          const HGDIOBJ previous = SelectObject(dc, font);
          SIZE extent{};
          GetTextExtentPoint32W(dc, text, static_cast<int>(control.Text.size()), &extent);
          SelectObject(dc, previous);
          ReleaseDC(child, dc);
          control.Width = extent.cx;
        }
        RECT client;
        GetClientRect(child, &client);
        control.Room = client.right;
        reinterpret_cast<std::vector<TControlText>*>(data)->push_back(control);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(HighDpiTest, EveryControlOfTheDialogKeepsItsThirteenPixelFont) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(dpi, 144) << "the prefix does not report 144 dpi";

  Application->Initialize();
  Application->CreateForm(Form3);
  const std::vector<TControlText> controls = TextControls(reinterpret_cast<HWND>(Form3->NativeHandle()));
  EXPECT_EQ(controls.size(), 5u) << "OK, Cancel, the check box and two labels";
  for (const TControlText& control : controls) {
    const std::string name(control.Text.begin(), control.Text.end());
    EXPECT_EQ(control.Height, -13) << name;
    // The labels take the width of their text; the others leave room for a glyph or a box.
    EXPECT_LE(control.Width, control.Room) << name;
  }
  Application->Shutdown();
}

}  // namespace
