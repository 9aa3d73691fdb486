/*
 * Puts rectangles of a bitmap on an X window through an XImage that points into the bitmap's own
 * memory. Bind must succeed before Show does anything; Show then gets the image from ImageOf,
 * which keeps it from frame to frame until the bitmap's memory or size changes. ImageInShm, set
 * when the image is made, decides both how the rectangles are sent and how Show waits at the end.
 */
#include "platform/gtk/GtkXPresenter.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/gtk/GtkPixelStore.h"

TGtkXPresenter::~TGtkXPresenter() { Unbind(); }

bool TGtkXPresenter::Bind(Display* display, Window window, Visual* visual, int depth) {
  // The kept image belongs to the old display and visual, so it goes too; a refusal below then
  // leaves the presenter unbound.
  Unbind();
  if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
      (depth != 24 && depth != 32))
    return false;
  XDisplay = display;
  XWindow = window;
  XVisual = visual;
  Depth = depth;
  Gc = XCreateGC(display, window, 0, nullptr);
  return true;
}

void TGtkXPresenter::Unbind() {
  DropImage();
  if (Gc != nullptr) XFreeGC(XDisplay, Gc);
  Gc = nullptr;
}

void TGtkXPresenter::DropImage() {
  if (Image == nullptr) return;
  Image->data = nullptr;  // the bitmap owns the memory, and the pixel store the segment
  XDestroyImage(Image);
  Image = nullptr;
  ImageStore = nullptr;
  ImagePixels = nullptr;
  ImageInShm = false;
}

XImage* TGtkXPresenter::ImageOf(TBitmap& bitmap) {
  TPixelStore* const owner = &bitmap.PixelStore();
  std::uint32_t* pixels = bitmap.ScanLine(0);
  // A bitmap of another size can land at the old address, so the size is compared as well as the
  // pointers.
  if (Image != nullptr && ImageStore == owner && ImagePixels == pixels && Image->width == bitmap.Width() &&
      Image->height == bitmap.Height())
    return Image;
  DropImage();
  auto* store = dynamic_cast<TGtkPixelStore*>(owner);
  // The segment must be attached through this same connection, and the rows must have no padding:
  // XShmCreateImage derives the row length from the width and takes no stride.
  if (store != nullptr && store->SharedDisplay == XDisplay &&
      bitmap.Stride() == static_cast<std::ptrdiff_t>(bitmap.Width())) {
    Image = XShmCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, store->Segment.shmaddr,
                            &store->Segment, static_cast<unsigned>(bitmap.Width()),
                            static_cast<unsigned>(bitmap.Height()));
    ImageInShm = Image != nullptr;
  }
  if (Image == nullptr) {
    // Stride counts 32-bit words and Xlib wants bytes: 100 words make 400.
    Image = XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0, reinterpret_cast<char*>(pixels),
                         static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()), 32,
                         static_cast<int>(bitmap.Stride() * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))));
  }
  if (Image == nullptr) return nullptr;
  // The words are little-endian in memory; Xlib converts if the server wants otherwise.
  Image->byte_order = LSBFirst;
  ImageStore = owner;
  ImagePixels = pixels;
  return Image;
}

void TGtkXPresenter::Show(TBitmap& bitmap, const std::vector<TRect>& rects) {
  if (!Bound() || bitmap.Width() == 0 || bitmap.Height() == 0) return;
  XImage* image = ImageOf(bitmap);
  if (image == nullptr) return;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  for (const TRect& rect : rects) {
    // Source and target offsets are the same, so the bitmap's corner sits at the window's. A
    // rectangle from -5 to 10 is sent as 0 to 10.
    const TRect part = Intersect(rect, whole);
    if (part.IsEmpty()) continue;
    if (ImageInShm) {
      XShmPutImage(XDisplay, XWindow, Gc, image, part.Left, part.Top, part.Left, part.Top,
                   static_cast<unsigned>(part.Width()), static_cast<unsigned>(part.Height()), False);
    } else {
      XPutImage(XDisplay, XWindow, Gc, image, part.Left, part.Top, part.Left, part.Top,
                static_cast<unsigned>(part.Width()), static_cast<unsigned>(part.Height()));
    }
  }
  // The server reads shared pixels when it handles each request: the next frame may only
  // write them once it has.
  if (ImageInShm) XSync(XDisplay, False);
  else XFlush(XDisplay);
}
