// "/p HANDLE": the preview becomes a child of the host's window with the host's size, and a
// close request, any system command or the host destroying its window ends it with code 0.
#include <gtest/gtest.h>

#include <cstdio>

#include "ScrProcess.h"

namespace {

constexpr int HostWidth = 193;
constexpr int HostHeight = 144;

// A borderless host window, as a display settings page offers its little screen.
class THostWindow {
 public:
  THostWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GlimmerdustTestHost";
    RegisterClassW(&windowClass);
    Window = CreateWindowExW(0, L"GlimmerdustTestHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40,
                             50, HostWidth, HostHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~THostWindow() {
    if (IsWindow(Window)) DestroyWindow(Window);
  }
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  HWND Window;
};

enum TEnding { CloseRequest, SystemCommand, HostDestroyed };

TEST(PreviewTest, LivesInTheHostWindowUntilClosed) {
  const struct {
    const char* Name;
    const char* HandleFormat;
    TEnding Ending;
    WPARAM Command;
  } cases[] = {
      {"decimal handle, WM_CLOSE", "%llu", CloseRequest, 0},
      {"0x handle, WM_SYSCOMMAND SC_CLOSE", "0x%llx", SystemCommand, SC_CLOSE},
      {"$ handle, WM_SYSCOMMAND SC_SCREENSAVE", "$%llX", SystemCommand, SC_SCREENSAVE},
      {"decimal handle, host destroyed", "%llu", HostDestroyed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THostWindow host;
    ASSERT_NE(host.Window, nullptr);
    char handle[32];
    std::snprintf(handle, sizeof(handle), c.HandleFormat,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host.Window)));
    TScrProcess preview(L"/p " + std::wstring(handle, handle + std::char_traits<char>::length(handle)));
    const HWND child = preview.WaitForWindow([](HWND window) { return IsWindowVisible(window) != FALSE; },
                                             host.Window);
    ASSERT_NE(child, nullptr);

    EXPECT_EQ(GetParent(child), host.Window);
    EXPECT_NE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD, 0);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, HostWidth);
    EXPECT_EQ(client.bottom, HostHeight);
    RECT place;
    GetWindowRect(child, &place);
    EXPECT_EQ(place.left, 40) << "at the host's top-left corner";
    EXPECT_EQ(place.top, 50);

    switch (c.Ending) {
      case CloseRequest:
        PostMessageW(child, WM_CLOSE, 0, 0);
        break;
      case SystemCommand:
        PostMessageW(child, WM_SYSCOMMAND, c.Command, 0);
        break;
      case HostDestroyed:
        DestroyWindow(host.Window);
        break;
    }
    EXPECT_EQ(preview.WaitForExit(), 0);
  }
}

}  // namespace
