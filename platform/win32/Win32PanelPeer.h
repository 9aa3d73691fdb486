// Panels: a window of our own with bevels and a centred caption.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/win32/Win32Peer.h"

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
