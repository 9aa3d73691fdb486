// What every Win32 peer shares: one native window per control, found again from its handle,
// messages routed to the peer (its own, and the notifications its child controls send),
// bounds, visibility, caption, cursor and focus reports.
#pragma once

#include <cstdint>

#include "platform/Backend.h"
#include "platform/Controls.h"

struct HWND__;
struct HBRUSH__;
struct HDC__;
struct HFONT__;
struct tagRECT;
class TWin32FormPeer;

// The window classes the backend registers; their messages reach the peers.
inline constexpr wchar_t ApplicationClass[] = L"GlimmerdustApplication";
inline constexpr wchar_t FormClass[] = L"GlimmerdustForm";
inline constexpr wchar_t ImageClass[] = L"GlimmerdustImage";
inline constexpr wchar_t PanelClass[] = L"GlimmerdustPanel";
inline constexpr wchar_t SpeedButtonClass[] = L"GlimmerdustSpeedButton";

class TWin32Peer : public virtual TControlPeer {
 public:
  explicit TWin32Peer(TControl& control);
  ~TWin32Peer() override;
  TWin32Peer(const TWin32Peer&) = delete;
  TWin32Peer& operator=(const TWin32Peer&) = delete;

  void Changed(TPeerChange what) override;
  void SetFocus() override;

  HWND__* Window() const { return FWindow; }
  TControl& Control() const { return FControl; }
  // The peer whose window this is; nullptr for windows that are not ours.
  static TWin32Peer* Of(HWND__* window);

  // A message to this peer's window; true when handled, with its result.
  virtual bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result);
  // A notification this control sent to its parent window about itself.
  virtual bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                  std::intptr_t& result);
  // What children paint their background with: the parent's, unless a container has its own.
  virtual HBRUSH__* Background() const;
  // Fills the whole window with Background() (WM_ERASEBKGND).
  void EraseBackground(HDC__* dc) const;
  // The caption, centred in rect, in the form's font, over what is already there.
  void PaintCaption(HDC__* dc, const tagRECT& rect) const;

 protected:
  // Creates the control's window inside its parent control's window and adopts it.
  void CreateChild(const wchar_t* className, unsigned long style, unsigned long exStyle = 0);
  // Routes the window's messages to this peer until the window is destroyed.
  void Adopt(HWND__* window);
  // Destroys the window, and with it the windows of the children.
  void DestroyOwnWindow();
  virtual void ApplyBounds();
  virtual void ApplyState() {}
  // The form this control sits on (nullptr for a control outside any form).
  TWin32FormPeer* FormPeer() const;

 private:
  static std::intptr_t __stdcall Route(HWND__* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                       std::uintptr_t id, std::uintptr_t self);

  TControl& FControl;
  HWND__* FWindow = nullptr;
};

// A window of our own class that paints every pixel of itself in Paint: it has no separate
// background erase (which would flicker).
class TWin32PaintedPeer : public TWin32Peer {
 public:
  using TWin32Peer::TWin32Peer;
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) override;

 protected:
  // Paints area (or more) of the window.
  virtual void Paint(HDC__* dc, const tagRECT& area) = 0;
};

// The shift keys held now, as the core counts them.
TShiftState CurrentShiftState();

// Right after the system refused to create control's window: raises the error that says so,
// with the system's reason. A window that was never made could never be closed by input.
[[noreturn]] void ThrowWindowNotCreated(const TControl& control);
