/*
 * Ties a control to one native window and carries traffic both ways. CreateChild makes the window
 * and Adopt subclasses it; from then on Route receives its messages, offers a notification to the
 * child that sent it, then the message to the peer's own HandleMessage, and leaves what neither
 * takes to the system. In the other direction Changed pushes the control's state to the window.
 * FWindow is null before adoption and again once the window is destroyed, so Changed and SetFocus
 * test it first.
 */
#include "platform/win32/Win32Peer.h"

#include <algorithm>

#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/os/OsWindows.h"
#include "platform/os/Utf16.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32FormPeer.h"
#include "platform/os/WinHeaders.h"

namespace {

constexpr wchar_t PeerProperty[] = L"Glimmerdust.Peer";
constexpr UINT_PTR SubclassId = 1;

// The child window a notification to its parent is about.
HWND NotifyingChild(UINT message, LPARAM lParam) {
  // WM_COMMAND from a menu and scrolling by a window's own scroll bar carry lParam 0; that gives a
  // null handle, for which Of finds no peer.
  switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
      return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    default:
      return nullptr;
  }
}

}  // namespace

TWin32Peer::TWin32Peer(TControl& control) : FControl(control) {}

// Derived parts are already gone here, so messages sent during the destruction reach TWin32Peer's
// own HandleMessage, not an override.
TWin32Peer::~TWin32Peer() { DestroyOwnWindow(); }

void TWin32Peer::DestroyOwnWindow() {
  // The children's peers hear of it (WM_NCDESTROY) and forget their windows.
  if (FWindow != nullptr) DestroyWindow(FWindow);
}

TWin32Peer* TWin32Peer::Of(HWND window) {
  return window != nullptr ? static_cast<TWin32Peer*>(GetPropW(window, PeerProperty)) : nullptr;
}

// The property lets Of find the peer from a handle, the subclass hands the same pointer to Route;
// both stay until WM_NCDESTROY.
void TWin32Peer::Adopt(HWND window) {
  FWindow = window;
  SetPropW(window, PeerProperty, this);
  SetWindowSubclass(window, Route, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TWin32Peer::CreateChild(const wchar_t* className, unsigned long style, unsigned long exStyle) {
  const TWin32Peer* parent = FControl.Parent() != nullptr ? dynamic_cast<TWin32Peer*>(FControl.Parent()->Peer()) : nullptr;
  // Without a parent window it returns quietly and Window() stays null.
  if (parent == nullptr || parent->Window() == nullptr) return;
  const TRect bounds = FControl.BoundsRect();
  const HWND window = CreateWindowExW(exStyle, className, Os::Utf16(FControl.Caption()).c_str(),
                                      WS_CHILD | WS_CLIPSIBLINGS | style | (FControl.Visible() ? WS_VISIBLE : 0),
                                      bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), parent->Window(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) ThrowWindowNotCreated(FControl);
  Adopt(window);
  if (const TWin32FormPeer* form = FormPeer()) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form->Font()), FALSE);
}

TWin32FormPeer* TWin32Peer::FormPeer() const {
  const TForm* form = GetParentForm(FControl);
  return form != nullptr ? dynamic_cast<TWin32FormPeer*>(form->Peer()) : nullptr;
}

void TWin32Peer::Changed(TPeerChange what) {
  if (FWindow == nullptr) return;
  switch (what) {
    case pcBounds:
      ApplyBounds();
      break;
    case pcVisible:
      // SW_SHOWNA shows the window without activating it.
      ShowWindow(FWindow, FControl.Visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case pcCaption:
      SetWindowTextW(FWindow, Os::Utf16(FControl.Caption()).c_str());
      break;
    case pcColor:
      RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    case pcState:
      ApplyState();
      break;
    default:
      break;
  }
}

void TWin32Peer::ApplyBounds() {
  const TRect bounds = FControl.BoundsRect();
  SetWindowPos(FWindow, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Peer::SetFocus() {
  if (FWindow != nullptr) ::SetFocus(FWindow);
}

// Climbs from parent to parent through the virtual calls until a peer has a brush of its own,
// ending at the system's button face colour.
HBRUSH TWin32Peer::Background() const {
  const TControl* parent = FControl.Parent();
  const auto* peer = parent != nullptr ? dynamic_cast<const TWin32Peer*>(parent->Peer()) : nullptr;
  return peer != nullptr ? peer->Background() : GetSysColorBrush(COLOR_BTNFACE);
}

void TWin32Peer::EraseBackground(HDC dc) const {
  RECT client;
  GetClientRect(FWindow, &client);
  FillRect(dc, &client, Background());
}

void TWin32Peer::PaintCaption(HDC dc, const RECT& rect) const {
  if (FControl.Caption().empty()) return;
  const std::wstring caption = Os::Utf16(FControl.Caption());
  RECT area = rect;
  SetBkMode(dc, TRANSPARENT);
  if (const TWin32FormPeer* form = FormPeer()) SelectObject(dc, reinterpret_cast<HGDIOBJ>(form->Font()));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

bool TWin32Peer::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) {
  switch (message) {
    case WM_SETCURSOR:
      // wParam names the window under the pointer, which may be a child, since the default
      // handling asks parents first; false leaves the cursor to that handling.
      if (reinterpret_cast<HWND>(wParam) != FWindow || LOWORD(lParam) != HTCLIENT) return false;
      if (FControl.Cursor() == crNone) SetCursor(nullptr);
      else if (FControl.Cursor() == crHandPoint) SetCursor(LoadCursorW(nullptr, IDC_HAND));
      else return false;
      result = TRUE;
      return true;
    case WM_SETFOCUS:
      // The user clicked a control, say: the core follows the native focus.
      FControl.InputFocused();
      // False lets the native control process the focus change too.
      return false;
    default:
      return false;
  }
}

bool TWin32Peer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t, std::intptr_t& result) {
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) return false;
  // Labels, check boxes and the track bar show the background of what they sit on.
  SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
  // The system paints the control's background with the brush returned here.
  result = reinterpret_cast<LRESULT>(Background());
  return true;
}

bool TWin32PaintedPeer::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                      std::intptr_t& result) {
  switch (message) {
    // BeginPaint validates the update region; without it WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(Window(), &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(Window(), &paint);
      result = 0;
      return true;
    }
    // Nonzero tells the system the background is done, as Paint covers it.
    case WM_ERASEBKGND:
      result = 1;
      return true;
    default:
      return TWin32Peer::HandleMessage(message, wParam, lParam, result);
  }
}

LRESULT CALLBACK TWin32Peer::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self) {
  auto* peer = reinterpret_cast<TWin32Peer*>(self);
  // The last message a window gets: the peer lets go here, so FWindow does not outlive the window
  // and the destructor does not destroy it a second time. HandleMessage does not see this message.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, Route, SubclassId);
    RemovePropW(window, PeerProperty);
    peer->FWindow = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  // The child answers for itself first; if it declines, the parent's own handling follows.
  if (TWin32Peer* child = Of(NotifyingChild(message, lParam)); child != nullptr && child != peer) {
    if (child->HandleNotification(message, wParam, lParam, result)) return result;
  }
  if (peer->HandleMessage(message, wParam, lParam, result)) return result;
  return DefSubclassProc(window, message, wParam, lParam);
}

void ThrowWindowNotCreated(const TControl& control) {
  // Read before anything else, since building the text could overwrite the last error.
  const DWORD code = GetLastError();
  throw Exception("Cannot create window \"" + control.Name() + "\". " + Os::SystemErrorText(code));
}

TShiftState CurrentShiftState() {
  TShiftState shift = 0;
  // A negative value means the high bit is set: the key is down.
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}
