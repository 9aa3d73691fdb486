/*
 * Shows a form as a top-level window owned by the hidden application window, or as a child inside
 * a host window when ParentWindow is set. The core's bounds describe the client area, so
 * ApplyBounds adds the frame for a top-level window and takes them as they are for a child.
 * ApplyParentWindow turns the first kind into the second. In the other direction HandleMessage
 * reports size, moves, close requests and the loss of the window to the form.
 */
#include "platform/win32/Win32FormPeer.h"

#include "platform/os/Utf16.h"
#include "platform/win32/Win32Backend.h"
#include "platform/os/WinHeaders.h"

namespace {

DWORD StyleOf(const TForm& form) {
  switch (form.BorderStyle()) {
    case bsNone:
      // WS_CLIPCHILDREN keeps the form's background from being painted over its controls.
      return WS_POPUP | WS_CLIPCHILDREN;
    case bsDialog:
      return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case bsSizeable:
      break;
  }
  return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

DWORD ExStyleOf(const TForm& form) {
  DWORD exStyle = form.FormStyle() == fsStayOnTop ? WS_EX_TOPMOST : 0;
  if (form.BorderStyle() == bsDialog) exStyle |= WS_EX_DLGMODALFRAME;
  return exStyle;
}

}  // namespace

TWin32FormPeer::TWin32FormPeer(TForm& form) : TWin32Peer(form), FForm(form), FFont(Win32Backend().FontFor(form.Font)) {
  const HWND window = CreateWindowExW(ExStyleOf(form), FormClass, Os::Utf16(form.Caption()).c_str(), StyleOf(form),
                                      0, 0, 0, 0, Win32Backend().ApplicationWindow(), nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) ThrowWindowNotCreated(form);
  // The window is made with no size; the bounds follow once Window() is there for ApplyBounds to
  // work on.
  Adopt(window);
  ApplyBounds();
  if (FForm.ParentWindow() != 0) ApplyParentWindow();
}

TWin32FormPeer::~TWin32FormPeer() {
  // Tells WM_DESTROY that the end comes from this side, so that the form does not hear of a lost
  // window.
  FDestroying = true;
  DestroyOwnWindow();
}

void TWin32FormPeer::Changed(TPeerChange what) {
  if (what == pcParentWindow && Window() != nullptr) {
    ApplyParentWindow();
    return;
  }
  TWin32Peer::Changed(what);
}

void TWin32FormPeer::ApplyBounds() {
  if (Window() == nullptr) return;
  const TRect bounds = FForm.BoundsRect();
  if (FForm.ParentWindow() != 0) {
    // A child sits at its host's top-left corner unless it was placed on purpose.
    const bool placed = FForm.Position() != poDefault;
    SetWindowPos(Window(), nullptr, placed ? bounds.Left : 0, placed ? bounds.Top : 0, bounds.Width(),
                 bounds.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // The core keeps the client area; the frame goes around it.
  const TRect frame = FrameMargins();
  // Bounds of 300 by 200 at (100, 100) with margins 3, 26, 3, 3 give a window of 306 by 229 at
  // (97, 74).
  SetWindowPos(Window(), nullptr, bounds.Left - frame.Left, bounds.Top - frame.Top,
               frame.Left + bounds.Width() + frame.Right, frame.Top + bounds.Height() + frame.Bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect TWin32FormPeer::FrameMargins() const {
  if (Window() == nullptr) return {};
  RECT frame{0, 0, 0, 0};
  // Starting from an empty rectangle, the result is the frame alone: {-3, -26, 3, 3} becomes
  // margins of 3, 26, 3 and 3. The styles are read from the window, as they may have changed since
  // it was created.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE)));
  return {-frame.left, -frame.top, frame.right, frame.bottom};
}

void TWin32FormPeer::ApplyParentWindow() {
  const auto host = reinterpret_cast<HWND>(FForm.ParentWindow());
  // With a host that no longer exists the window stays as it is.
  if (!IsWindow(host)) return;
  // SetParent leaves the styles alone: a pop-up must become a child first.
  LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  style = (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) | WS_CHILD;
  SetWindowLongPtrW(Window(), GWL_STYLE, style);
  SetWindowLongPtrW(Window(), GWL_EXSTYLE, GetWindowLongPtrW(Window(), GWL_EXSTYLE) & ~WS_EX_TOPMOST);
  SetParent(Window(), host);
  ApplyBounds();
  // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
  // the frame out again.
  SetWindowPos(Window(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32FormPeer::Show() {
  if (Window() == nullptr) return;
  if (FForm.ParentWindow() != 0) {
    // Shown without activation, so the host keeps the focus.
    ShowWindow(Window(), SW_SHOWNA);
  } else {
    ShowWindow(Window(), FForm.CoversScreen() ? SW_SHOWMAXIMIZED : SW_SHOW);
    // The saver takes the keyboard; a dialog comes up in front.
    SetForegroundWindow(Window());
  }
  // Paints now instead of waiting for the loop to reach WM_PAINT.
  UpdateWindow(Window());
}

void TWin32FormPeer::Hide() {
  if (Window() != nullptr) ShowWindow(Window(), SW_HIDE);
}

HBRUSH TWin32FormPeer::Background() const { return Win32Backend().BrushFor(FForm.Color()); }

bool TWin32FormPeer::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                   std::intptr_t& result) {
  switch (message) {
    case WM_CLOSE:
    case WM_SYSCOMMAND: {
      // The core decides; a system command it leaves alone gets the usual handling.
      TMessage routed;
      routed.Msg = message;
      routed.WParam = wParam;
      routed.LParam = lParam;
      FForm.Perform(routed);
      result = routed.Result;
      // WM_CLOSE stops here in any case, as the default handling would destroy the window. A
      // system command stops here only if the form is no longer showing after Perform.
      return message == WM_CLOSE || !FForm.Showing();
    }
    case WM_SIZE:
      // A minimised window reports a size of 0 by 0, which must not become the form's size.
      if (wParam != SIZE_MINIMIZED) FForm.InputResize(LOWORD(lParam), HIWORD(lParam));
      return false;
    case WM_MOVE:
      // WM_MOVE gives the client area's corner, which is what the core keeps. It is signed, since
      // a monitor left of the primary one has negative positions: 0xFF38 is -200.
      FForm.InputMoved(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return false;
    case WM_GETMINMAXINFO:
      if (!FForm.CoversScreen()) return false;
      {
        // Maximised means the whole monitor, not the work area beside the task bar.
        const TRect screen = Win32Backend().PrimaryMonitorRect();
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxPosition = {screen.Left, screen.Top};
        info->ptMaxSize = {screen.Width(), screen.Height()};
        info->ptMaxTrackSize = info->ptMaxSize;
      }
      result = 0;
      return true;
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(wParam));
      // Nonzero tells Windows that the background has been erased.
      result = 1;
      return true;
    case WM_SETFOCUS:
      // Back to the control that had the focus when the form was last active.
      if (FForm.ActiveControl() != nullptr) FForm.SetActiveControl(FForm.ActiveControl());
      return false;
    case WM_DESTROY:
      // The host destroyed its window, and ours with it.
      if (!FDestroying) FForm.InputWindowLost();
      return false;
    default:
      return TWin32Peer::HandleMessage(message, wParam, lParam, result);
  }
}
