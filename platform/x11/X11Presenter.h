// Shows parts of a bitmap straight on an X window: each frame sends only the rectangles that
// changed. Where the window's visual holds 0x00RRGGBB words as they are, nothing is copied on
// the way: a bitmap in shared memory goes by XShmPutImage, so only the rectangles'
// coordinates cross the socket; others by XPutImage. Any other TrueColor visual (16-bit,
// 30-bit, blue-first) gets the changed rectangles converted into an image of its own format
// first, in shared memory too where the server can read it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"
#include "platform/x11/X11PixelFormat.h"
#include "platform/x11/X11SharedMemory.h"

class TX11Presenter {
 public:
  TX11Presenter() = default;
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // Binds to a window; false (and unbound) when its visual is not TrueColor or its pixels are
  // of a size it cannot write.
  bool Bind(Display* display, Window window, Visual* visual, int depth);
  void Unbind();
  bool Bound() const { return Gc != nullptr; }

  // Sends the given parts of bitmap to the window; returns once the server has read them.
  void Show(TBitmap& bitmap, const std::vector<TRect>& rects);
  // Fills part of the window with a 0x00RRGGBB colour.
  void Fill(const TRect& part, std::uint32_t rgb);

 private:
  // An XImage over the bitmap's own memory, or over the conversion memory, made again when
  // the bitmap is reallocated or resized.
  XImage* ImageOf(TBitmap& bitmap);
  XImage* ConversionImage(unsigned width, unsigned height);
  void DropImage();

  Display* XDisplay = nullptr;
  Window XWindow = 0;
  Visual* XVisual = nullptr;
  int Depth = 0;
  int BitsPerPixel = 0;
  GC Gc = nullptr;
  std::optional<TX11PixelFormat> Format;
  bool Converts = false;
  XImage* Image = nullptr;
  const TPixelStore* ImageStore = nullptr;
  std::unique_ptr<TX11SharedMemory> Converted;
  bool ImageInShm = false;
};
