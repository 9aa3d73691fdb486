// The image control: a child window of its form's that shows the bitmap straight from its
// memory, and reports buttons, motion and keys. Its window is made along with the form's.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/x11/X11Backend.h"
#include "platform/x11/X11Presenter.h"

class TX11ImagePeer : public TImagePeer, public TX11EventTarget {
 public:
  explicit TX11ImagePeer(TImage& image);
  ~TX11ImagePeer() override;
  TX11ImagePeer(const TX11ImagePeer&) = delete;
  TX11ImagePeer& operator=(const TX11ImagePeer&) = delete;

  // Makes the window inside the form's; nothing is shown before.
  void Realize(Window formWindow);
  void Changed(TPeerChange what) override;
  void Present(const std::vector<TRect>& rects) override;
  void HandleEvent(const XEvent& event) override;

 private:
  void ApplyBounds();
  void ApplyCursor();
  // What the window system asks to see again: the bitmap where it reaches, the parent's
  // colour beyond it.
  void PaintExposed();

  TImage& FImage;
  TX11Backend& FBackend;
  Display* const FDisplay;
  Window FWindow = 0;
  TX11Presenter FPresenter;
  std::vector<TRect> FExposed;
};
