#include "platform/x11/X11Presenter.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/x11/X11PixelStore.h"

bool HoldsBitmapPixels(const Visual* visual, int depth) {
  return visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
         (depth == 24 || depth == 32);
}

TX11Presenter::~TX11Presenter() { Unbind(); }

bool TX11Presenter::Bind(Display* display, Window window, Visual* visual, int depth) {
  Unbind();
  if (!HoldsBitmapPixels(visual, depth)) return false;
  XDisplay = display;
  XWindow = window;
  XVisual = visual;
  Depth = depth;
  Gc = XCreateGC(display, window, 0, nullptr);
  return true;
}

void TX11Presenter::Unbind() {
  DropImage();
  if (Gc != nullptr) XFreeGC(XDisplay, Gc);
  Gc = nullptr;
}

void TX11Presenter::DropImage() {
  if (Image == nullptr) return;
  Image->data = nullptr;  // the bitmap owns the memory, and its pixel store the segment
  XDestroyImage(Image);
  Image = nullptr;
  ImageStore = nullptr;
  ImageInShm = false;
}

XImage* TX11Presenter::ImageOf(TBitmap& bitmap) {
  const TPixelStore* const owner = &bitmap.PixelStore();
  if (Image != nullptr && ImageStore == owner && Image->width == bitmap.Width() && Image->height == bitmap.Height())
    return Image;
  DropImage();
  auto* store = dynamic_cast<TX11PixelStore*>(&bitmap.PixelStore());
  const auto width = static_cast<unsigned>(bitmap.Width());
  const auto height = static_cast<unsigned>(bitmap.Height());
  if (store != nullptr && store->SharedDisplay == XDisplay && bitmap.Stride() == bitmap.Width()) {
    Image = XShmCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, store->Segment.shmaddr,
                            &store->Segment, width, height);
    ImageInShm = Image != nullptr;
  }
  if (Image == nullptr) {
    Image = XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0,
                         reinterpret_cast<char*>(bitmap.ScanLine(0)), width, height, 32,
                         static_cast<int>(bitmap.Stride() * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))));
  }
  if (Image == nullptr) return nullptr;
  // The words are little-endian in memory; Xlib converts if the server wants otherwise.
  Image->byte_order = LSBFirst;
  ImageStore = owner;
  return Image;
}

void TX11Presenter::Show(TBitmap& bitmap, const std::vector<TRect>& rects) {
  if (!Bound() || bitmap.Width() == 0 || bitmap.Height() == 0) return;
  XImage* image = ImageOf(bitmap);
  if (image == nullptr) return;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  for (const TRect& rect : rects) {
    const TRect part = Intersect(rect, whole);
    if (part.IsEmpty()) continue;
    const auto width = static_cast<unsigned>(part.Width());
    const auto height = static_cast<unsigned>(part.Height());
    if (ImageInShm)
      XShmPutImage(XDisplay, XWindow, Gc, image, part.Left, part.Top, part.Left, part.Top, width, height, False);
    else
      XPutImage(XDisplay, XWindow, Gc, image, part.Left, part.Top, part.Left, part.Top, width, height);
  }
  // The server reads shared pixels when it handles each request: the next frame may only
  // write them once it has.
  if (ImageInShm) XSync(XDisplay, False);
  else XFlush(XDisplay);
}
