#include "platform/gtk/GtkXPresenter.h"

#include <X11/Xutil.h>
#include <sys/shm.h>

#include "platform/gtk/GtkPeer.h"

TGtkXPresenter::~TGtkXPresenter() { Unbind(); }

bool TGtkXPresenter::Bind(Display* display, Window window, Visual* visual, int depth) {
  Unbind();
  if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
      (depth != 24 && depth != 32))
    return false;
  XDisplay = display;
  XWindow = window;
  XVisual = visual;
  Depth = depth;
  Gc = XCreateGC(display, window, 0, nullptr);
  // A remote server cannot see our memory; XShmQueryExtension says so for such a display.
  ShmAvailable = XShmQueryExtension(display) == True;
  return true;
}

void TGtkXPresenter::Unbind() {
  DropImage();
  if (Gc != nullptr) XFreeGC(XDisplay, Gc);
  Gc = nullptr;
}

void TGtkXPresenter::DropImage() {
  if (Image == nullptr) return;
  if (ImageInShm) XShmDetach(XDisplay, &Segment);
  ImageInShm = false;
  Image->data = nullptr;  // the bitmap owns the memory
  XDestroyImage(Image);
  Image = nullptr;
  ImagePixels = nullptr;
}

XImage* TGtkXPresenter::ImageOf(TBitmap& bitmap) {
  std::uint32_t* pixels = bitmap.ScanLine(0);
  if (Image != nullptr && ImagePixels == pixels && Image->width == bitmap.Width() && Image->height == bitmap.Height())
    return Image;
  DropImage();
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (ShmAvailable && store != nullptr && store->ShmId >= 0 &&
      bitmap.Stride() == static_cast<std::ptrdiff_t>(bitmap.Width())) {
    Segment = {};
    Segment.shmid = store->ShmId;
    Segment.shmaddr = reinterpret_cast<char*>(pixels);
    Segment.readOnly = True;
    Image = XShmCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, Segment.shmaddr, &Segment,
                            static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()));
    if (Image != nullptr && XShmAttach(XDisplay, &Segment)) {
      XSync(XDisplay, False);
      // Removed once both sides are attached: it goes away with the last detach, even if we crash.
      ::shmctl(store->ShmId, IPC_RMID, nullptr);
      Image->byte_order = LSBFirst;
      ImageInShm = true;
      ImagePixels = pixels;
      return Image;
    }
    if (Image != nullptr) {
      Image->data = nullptr;
      XDestroyImage(Image);
      Image = nullptr;
    }
  }
  Image = XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0, reinterpret_cast<char*>(pixels),
                       static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()), 32,
                       static_cast<int>(bitmap.Stride() * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))));
  if (Image == nullptr) return nullptr;
  // The words are little-endian in memory; Xlib converts if the server wants otherwise.
  Image->byte_order = LSBFirst;
  ImagePixels = pixels;
  return Image;
}

void TGtkXPresenter::Show(TBitmap& bitmap, const std::vector<TRect>& rects) {
  if (!Bound() || bitmap.Width() == 0 || bitmap.Height() == 0) return;
  XImage* image = ImageOf(bitmap);
  if (image == nullptr) return;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  for (const TRect& rect : rects) {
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
