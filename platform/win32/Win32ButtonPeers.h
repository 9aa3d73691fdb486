// The push button with its glyph and the flat speed button.
#pragma once

#include "platform/Buttons.h"
#include "platform/win32/Win32Peer.h"

// BUTTON: a push button, drawn as the default one while it is Active, with the kind's glyph.
class TWin32BitBtnPeer : public TWin32Peer {
 public:
  explicit TWin32BitBtnPeer(TBitBtn& button);
  bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) override;

 protected:
  void ApplyState() override;

 private:
  TBitBtn& FButton;
};

// A window that paints its parent's background, a frame while the pointer is over it, and
// reports clicks; it never takes the focus.
class TWin32SpeedButtonPeer : public TWin32PaintedPeer {
 public:
  explicit TWin32SpeedButtonPeer(TSpeedButton& button);
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) override;

 protected:
  void ApplyState() override;
  void Paint(HDC__* dc, const tagRECT& area) override;

 private:
  void SetLook(bool hot, bool pressed);

  TSpeedButton& FButton;
  bool FHot = false;
  bool FPressed = false;
};
