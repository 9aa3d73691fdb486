// The dialog's controls: the system's own push button, check box, track bar and static text,
// and windows of our own for panels with bevels and the flat speed button.
#pragma once

#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"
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

// BUTTON with BS_CHECKBOX: the core owns the state; a click asks the core to toggle it.
class TWin32CheckBoxPeer : public TWin32Peer {
 public:
  explicit TWin32CheckBoxPeer(TCheckBox& checkBox);
  bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) override;

 protected:
  void ApplyState() override;

 private:
  TCheckBox& FCheckBox;
};

// TRACKBAR_CLASS: every scroll notification, the end of a drag included, goes to the core.
class TWin32TrackBarPeer : public TWin32Peer {
 public:
  explicit TWin32TrackBarPeer(TTrackBar& trackBar);
  bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) override;

 protected:
  void ApplyState() override;

 private:
  TTrackBar& FTrackBar;
};

// STATIC text on the parent's background.
class TWin32LabelPeer : public TWin32Peer {
 public:
  explicit TWin32LabelPeer(TLabel& label);
};

// A container that paints its colour (or its parent's), its bevels and a centred caption.
class TWin32PanelPeer : public TWin32PaintedPeer {
 public:
  explicit TWin32PanelPeer(TPanel& panel);
  HBRUSH__* Background() const override;

 protected:
  void ApplyState() override;
  void Paint(HDC__* dc, const tagRECT& area) override;

 private:
  TPanel& FPanel;
};
