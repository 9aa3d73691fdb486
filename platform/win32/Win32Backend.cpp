/*
 * Connects the core to Windows: it sets up the window classes and a hidden window that owns the
 * forms, runs the message loop, and keeps timers, brushes and fonts in maps. Initialize has to
 * succeed before a form, image or control peer can be made; until then those creators return null.
 * RunLoop shows each key message to PreTranslate before dispatching it, so the form's core code
 * can take the key ahead of the focused control. Timer ticks come through the same loop and end in
 * OnTimer, so they run on the loop's thread.
 */
#include "platform/win32/Win32Backend.h"

#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/os/OsWindows.h"
#include "platform/os/Utf16.h"
#include "platform/win32/Win32ButtonPeers.h"
#include "platform/win32/Win32CheckBoxPeer.h"
#include "platform/win32/Win32LabelPeer.h"
#include "platform/win32/Win32PanelPeer.h"
#include "platform/win32/Win32TrackBarPeer.h"
#include "platform/win32/Win32FormPeer.h"
#include "platform/win32/Win32ImagePeer.h"
#include "platform/win32/Win32PixelStore.h"
#include "platform/os/WinHeaders.h"

namespace {

// A class that is already registered counts as success, so Initialize can be called again after it
// threw halfway. Any other failure throws with the system's text.
void RegisterWindowClass(const wchar_t* name, UINT style) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = style;
  // Every window is subclassed by its peer, which handles what it needs.
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
  windowClass.lpszClassName = name;
  if (RegisterClassExW(&windowClass) != 0) return;
  // Read before the message is put together, since the calls made for that could replace the last
  // error.
  const DWORD code = GetLastError();
  if (code != ERROR_CLASS_ALREADY_EXISTS)
    throw Exception("Cannot register the window class " + Os::Utf8(name) + ". " + Os::SystemErrorText(code));
}

// The form a window of ours belongs to.
TForm* FormOfWindow(HWND window) {
  // Null for a window without a peer, whose keys PreTranslate then leaves alone.
  const TWin32Peer* peer = TWin32Peer::Of(window);
  return peer != nullptr ? GetParentForm(peer->Control()) : nullptr;
}

}  // namespace

void TWin32Backend::Initialize() {
  if (FInitialized) return;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(ApplicationClass, 0);
  // Only forms ask for double clicks; windows of the other classes get the second press as another
  // plain button-down. The panel's two redraw flags repaint it whole when its size changes, as its
  // edges and centred caption move with the size.
  RegisterWindowClass(FormClass, CS_DBLCLKS);
  RegisterWindowClass(ImageClass, 0);
  RegisterWindowClass(PanelClass, CS_HREDRAW | CS_VREDRAW);
  RegisterWindowClass(SpeedButtonClass, 0);
  // Hidden from the start; owning every form keeps them off the task bar.
  FApplicationWindow = CreateWindowExW(0, ApplicationClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
  if (FApplicationWindow == nullptr)
    throw Exception("Cannot create the application window. " + Os::SystemErrorText(GetLastError()));
  // Set last: a throw above leaves it false, so that a later call tries again.
  FInitialized = true;
}

void TWin32Backend::RunLoop() {
  // Cleared on entry, so that the loop can run again after an earlier QuitLoop.
  FQuit = false;
  MSG message;
  while (!FQuit) {
    // BOOL is an int here: 0 stands for WM_QUIT and -1 for an error, and both end the loop.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // Someone posted WM_QUIT: end the normal way, so that the form's handlers run.
      Application->InputTerminateRequest();
      break;
    }
    // A swallowed key press skips TranslateMessage too, so no WM_CHAR follows from it.
    if (PreTranslate(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TWin32Backend::QuitLoop() {
  // Not WM_QUIT: that would also end any message box still to be shown on the way out.
  FQuit = true;
  // GetMessageW sleeps while the queue is empty and would not notice the flag. WM_NULL does
  // nothing except wake it, after which the loop condition is tested.
  if (FApplicationWindow != nullptr) PostMessageW(FApplicationWindow, WM_NULL, 0, 0);
}

bool TWin32Backend::PreTranslate(const void* raw) {
  const MSG& message = *static_cast<const MSG*>(raw);
  const auto key = static_cast<unsigned>(message.wParam);
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      TForm* form = FormOfWindow(message.hwnd);
      // A key the core takes goes no further; any other one the focused control still sees.
      if (form == nullptr || !form->InputKey(static_cast<Word>(key), CurrentShiftState())) return false;
      // A held key repeats its WM_KEYDOWN, but the set keeps it once. Holding Tab (9) inserts 9
      // several times; the single WM_KEYUP erases it and is swallowed, and a further release of 9
      // would pass.
      FSwallowedKeys.insert(key);
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The window does not matter here: the release is swallowed even when the press has moved
      // the focus elsewhere.
      return FSwallowedKeys.erase(key) != 0;
    default:
      return false;
  }
}

// Without the window classes nothing can be shown; the core keeps the state all the same.
std::unique_ptr<TFormPeer> TWin32Backend::CreateFormPeer(TForm& form) {
  return FInitialized ? std::make_unique<TWin32FormPeer>(form) : nullptr;
}

std::unique_ptr<TImagePeer> TWin32Backend::CreateImagePeer(TImage& image) {
  return FInitialized ? std::make_unique<TWin32ImagePeer>(image) : nullptr;
}

std::unique_ptr<TControlPeer> TWin32Backend::CreateControlPeer(TControl& control) {
  if (!FInitialized) return nullptr;
  // The first match wins, so a class derived from another one in this chain must be tested before
  // its base. A control that matches none gets no peer.
  if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<TWin32PanelPeer>(*panel);
  if (auto* button = dynamic_cast<TBitBtn*>(&control)) return std::make_unique<TWin32BitBtnPeer>(*button);
  if (auto* speed = dynamic_cast<TSpeedButton*>(&control)) return std::make_unique<TWin32SpeedButtonPeer>(*speed);
  if (auto* check = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<TWin32CheckBoxPeer>(*check);
  if (auto* track = dynamic_cast<TTrackBar*>(&control)) return std::make_unique<TWin32TrackBarPeer>(*track);
  if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<TWin32LabelPeer>(*label);
  return nullptr;
}

// Not tied to FInitialized, unlike the peers: a pixel store can be made without the window
// classes.
std::unique_ptr<TPixelStore> TWin32Backend::CreatePixelStore(int width, int height) {
  return std::make_unique<TWin32PixelStore>(width, height);
}

std::uintptr_t TWin32Backend::StartTimer(unsigned intervalMs, std::function<void()> tick) {
  // WM_TIMER is only ever pending once: a late timer ticks once, not once per interval.
  const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, OnTimer);
  // Without a window SetTimer picks the id itself, and that id is the key for OnTimer and
  // StopTimer. An id of 0 means failure: the tick is dropped, and StopTimer ignores the 0.
  if (id != 0) FTimers[id] = std::move(tick);
  return id;
}

void TWin32Backend::StopTimer(std::uintptr_t id) {
  if (id == 0) return;
  KillTimer(nullptr, id);
  FTimers.erase(id);
}

void CALLBACK TWin32Backend::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto& timers = Win32Backend().FTimers;
  const auto it = timers.find(id);
  // KillTimer does not remove a WM_TIMER already in the queue, so a tick can arrive after
  // StopTimer has erased its entry.
  if (it == timers.end()) return;
  const auto tick = it->second;  // the tick may stop its own timer
  tick();
}

TRect TWin32Backend::PrimaryMonitorRect() {
  // The primary monitor's top-left corner is the origin of the screen coordinates, so its size is
  // also its right and bottom: 1920 by 1080 gives {0, 0, 1920, 1080}.
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void TWin32Backend::SetScreenSaverRunning(bool running) {
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, nullptr, 0);
}

void TWin32Backend::ShowApplicationWindow(bool show) {
  // SW_SHOWNA shows the window without activating it, so the active window stays the same.
  if (FApplicationWindow != nullptr) ShowWindow(FApplicationWindow, show ? SW_SHOWNA : SW_HIDE);
}

// The leading :: here and in the methods below picks the Windows function; without it the name
// would find the method itself.
THandle TWin32Backend::GetForegroundWindow() { return reinterpret_cast<THandle>(::GetForegroundWindow()); }

void TWin32Backend::EnableWindow(THandle window, bool enable) {
  const auto handle = reinterpret_cast<HWND>(window);
  if (IsWindow(handle)) ::EnableWindow(handle, enable ? TRUE : FALSE);
}

void TWin32Backend::SetForegroundWindow(THandle window) {
  const auto handle = reinterpret_cast<HWND>(window);
  if (IsWindow(handle)) ::SetForegroundWindow(handle);
}

bool TWin32Backend::GetWindowRect(THandle window, TRect& rect) {
  const auto handle = reinterpret_cast<HWND>(window);
  RECT area;
  // When this returns false, rect is left as the caller had it.
  if (!IsWindow(handle) || !::GetWindowRect(handle, &area)) return false;
  rect = {area.left, area.top, area.right, area.bottom};
  return true;
}

HBRUSH TWin32Backend::BrushFor(std::uint32_t color) {
  // The dialog face follows the system's colours.
  if (color == clBtnFace) return GetSysColorBrush(COLOR_BTNFACE);
  // The reference is both lookup and store: a new colour starts as null and is filled in below. A
  // brush that could not be made stays null and is tried again at the next call.
  HBRUSH& brush = FBrushes[color];
  if (brush == nullptr) brush = CreateSolidBrush(color);  // TColor is laid out as a COLORREF
  return brush;
}

HFONT TWin32Backend::FontFor(const TFont& font) {
  if (FScreenDpi == 0) {
    const HDC screen = GetDC(nullptr);
    FScreenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  const int height = font.CharacterHeight(FScreenDpi);
  // Keyed by what CreateFontW gets, with the height in pixels: Arial at 13 pixels without styles
  // is "Arial/13/0". Point sizes that round to the same pixel height share one font.
  HFONT& handle = FFonts[font.Name + "/" + std::to_string(height) + "/" + std::to_string(font.Style)];
  if (handle != nullptr) return handle;
  // A negative height asks for the character height; a positive one would be the cell height,
  // internal leading included, and give smaller letters.
  handle = CreateFontW(-height, 0, 0, 0, (font.Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (font.Style & fsItalic) != 0,
                       FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Os::Utf16(font.Name).c_str());
  return handle;
}

std::unique_ptr<TBackend> CreateBackend() { return std::make_unique<TWin32Backend>(); }

// The cast is unchecked and rests on Backend() handing out the object that CreateBackend makes
// above.
TWin32Backend& Win32Backend() { return static_cast<TWin32Backend&>(Backend()); }
