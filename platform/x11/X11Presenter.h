// Shows parts of a bitmap straight on an X window: each frame sends only the rectangles that
// changed, and nothing is copied or cached on the way. A bitmap in shared memory goes by
// XShmPutImage, so only the rectangles' coordinates cross the socket; others by XPutImage.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

class TX11Presenter {
 public:
  TX11Presenter() = default;
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // Binds to a window; false (and unbound) when its visual does not hold 0x00RRGGBB pixels
  // as they are.
  bool Bind(Display* display, Window window, Visual* visual, int depth);
  void Unbind();
  bool Bound() const { return Gc != nullptr; }

  // Sends the given parts of bitmap to the window; returns once the server has read them.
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
  const TPixelStore* ImageStore = nullptr;
  bool ImageInShm = false;
};

// True when visual shows 32-bit 0x00RRGGBB words as they are.
bool HoldsBitmapPixels(const Visual* visual, int depth);
