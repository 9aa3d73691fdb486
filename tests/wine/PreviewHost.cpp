// A screen-saver host in a process of its own, for the preview's tests: one visible window of
// class "GlimmerdustTestHost" for a preview to live in. Sent WM_APP, the process ends at once
// without destroying its window, as a host that crashes or exits carelessly does.
#include "platform/os/WinHeaders.h"

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ExitProcess(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"GlimmerdustTestHost";
  RegisterClassW(&windowClass);
  if (CreateWindowExW(0, L"GlimmerdustTestHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 50, 193,
                      144, nullptr, nullptr, instance, nullptr) == nullptr)
    return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
