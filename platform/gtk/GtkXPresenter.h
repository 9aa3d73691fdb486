// Shows parts of a bitmap straight on the image control's X window: each frame sends only
// the pixels that changed, and nothing is copied or cached on the way (painting through cairo
// would upload a snapshot of the whole bitmap whenever it changed). A bitmap in memory shared
// with the server (TGtkPixelStore) goes by XShmPutImage, so only the rectangles cross the
// socket; others by XPutImage.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

class TGtkXPresenter {
 public:
  TGtkXPresenter() = default;
  ~TGtkXPresenter();
  TGtkXPresenter(const TGtkXPresenter&) = delete;
  TGtkXPresenter& operator=(const TGtkXPresenter&) = delete;

  // Binds to a realized native window; false (and unbound) when its visual does not hold
  // 0x00RRGGBB pixels as they are, in which case the caller paints through cairo.
  bool Bind(Display* display, Window window, Visual* visual, int depth);
  void Unbind();
  bool Bound() const { return Gc != nullptr; }

  // Sends the given parts of bitmap to the window.
  void Show(TBitmap& bitmap, const std::vector<TRect>& rects);

 private:
  // An XImage over the bitmap's own memory, made again when the bitmap is reallocated.
  XImage* ImageOf(TBitmap& bitmap);
  void DropImage();

  Display* XDisplay = nullptr;
  Window XWindow = 0;
  Visual* XVisual = nullptr;
  int Depth = 0;
  GC Gc = nullptr;
  XImage* Image = nullptr;
  // What Image was made for: it describes that memory as long as both are the same.
  const TPixelStore* ImageStore = nullptr;
  const std::uint32_t* ImagePixels = nullptr;
  bool ImageInShm = false;
};
