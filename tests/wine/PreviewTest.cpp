// "/p HANDLE": the preview becomes a child of the host's window with the host's size, and a
// close request, any system command, the host destroying its window or the host's process
// ending without destroying it ends it with code 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// The host of PreviewHost.cpp, in a process of its own.
class THostProcess {
 public:
  THostProcess() {
    const std::filesystem::path program = WinePath(GLIMMERDUST_PREVIEW_HOST_PATH);
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &FProcess))
      FProcess = {};
  }
  ~THostProcess() {
    if (FProcess.hProcess == nullptr) return;
    TerminateProcess(FProcess.hProcess, 0);
    WaitForSingleObject(FProcess.hProcess, 10000);
    CloseHandle(FProcess.hThread);
    CloseHandle(FProcess.hProcess);
  }
  THostProcess(const THostProcess&) = delete;
  THostProcess& operator=(const THostProcess&) = delete;

  // Its window, once it shows; nullptr when it does not. (Tests running beside this one have
  // host windows of the same class.)
  HWND Window() const {
    struct TSearch {
      DWORD ProcessId;
      HWND Found = nullptr;
    } search{FProcess.dwProcessId};
    PumpUntil([&] {
      EnumWindows(
          [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<TSearch*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->ProcessId || ClassOf(window) != L"GlimmerdustTestHost") return TRUE;
            s->Found = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      return search.Found != nullptr || WaitForSingleObject(FProcess.hProcess, 0) != WAIT_TIMEOUT;
    });
    return search.Found;
  }
  HANDLE Process() const { return FProcess.hProcess; }

 private:
  PROCESS_INFORMATION FProcess{};
};

// Nobody destroys the preview's window when the host's process ends: the preview notices that
// its host is gone and ends soon after.
TEST(PreviewTest, EndsWhenTheHostsProcessEndsWithoutDestroyingItsWindow) {
  const struct {
    const char* Name;
    bool Killed;
  } cases[] = {{"the host ends itself", false}, {"the host is killed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THostProcess host;
    const HWND hostWindow = host.Window();
    ASSERT_NE(hostWindow, nullptr);
    TScrProcess preview(L"/p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(hostWindow)));
    ASSERT_NE(preview.WaitForWindow([](HWND window) { return IsWindowVisible(window) != FALSE; }, hostWindow), nullptr);

    if (c.Killed) TerminateProcess(host.Process(), 0);
    else PostMessageW(hostWindow, WM_APP, 0, 0);
    ASSERT_EQ(WaitForSingleObject(host.Process(), 10000), WAIT_OBJECT_0);
    const ULONGLONG hostGone = GetTickCount64();
    EXPECT_EQ(preview.WaitForExit(), 0);
    // Within a second on an idle machine; the bound leaves room for a loaded one.
    EXPECT_LT(GetTickCount64() - hostGone, 10000u);
  }
}

}  // namespace
