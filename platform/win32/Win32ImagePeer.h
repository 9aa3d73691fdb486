// The image control: a child window that copies the changed parts of the bitmap's DIB section
// to the screen at once, repaints what the window system exposes, and reports buttons and
// motion.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/win32/Win32Peer.h"

class TWin32ImagePeer : public TWin32PaintedPeer, public TImagePeer {
 public:
  explicit TWin32ImagePeer(TImage& image);

  void Present(const std::vector<TRect>& rects) override;
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) override;

 protected:
  void Paint(HDC__* dc, const tagRECT& area) override;

 private:
  TImage& FImage;
};
