/*
 * Draws bitmap rectangles and plain fills on one bound window. Bind settles the pixel format and
 * makes the GC, whose presence is what counts as bound. Show gets an XImage from ImageOf, kept
 * from frame to frame while it fits, and sends the clipped rectangles through shared memory or the
 * socket. The image only borrows its pixels, from the bitmap's store or from Converted, so
 * DropImage clears its data pointer before destroying it.
 */
#include "platform/x11/X11Presenter.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <bit>

#include "platform/x11/X11PixelStore.h"
#include "platform/x11/X11Visual.h"

namespace {

// Pixels are written in this machine's order: the order the server reads shared memory in
// (it runs on the same machine), and one that Xlib converts when a socket carries them.
constexpr int NativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

TX11Presenter::~TX11Presenter() { Unbind(); }

bool TX11Presenter::Bind(Display* display, Window window, Visual* visual, int depth) {
  // Comes before the fields change: the old GC must be freed on the display it was made on.
  Unbind();
  // The :: is needed because the member of the same name hides the function. It gives 0 for an
  // unknown depth, which Supports turns down.
  const int bitsPerPixel = ::BitsPerPixel(display, depth);
  if (visual->c_class != TrueColor || !TX11PixelFormat::Supports(bitsPerPixel)) return false;
  XDisplay = display;
  XWindow = window;
  XVisual = visual;
  Depth = depth;
  BitsPerPixel = bitsPerPixel;
  Format.emplace(visual->red_mask, visual->green_mask, visual->blue_mask, bitsPerPixel);
  Converts = !TX11PixelFormat::IsBitmapFormat(visual->red_mask, visual->green_mask, visual->blue_mask, bitsPerPixel);
  Gc = XCreateGC(display, window, 0, nullptr);
  return true;
}

void TX11Presenter::Unbind() {
  DropImage();
  if (Gc != nullptr) XFreeGC(XDisplay, Gc);
  // Lets Unbind run again, as it does in the destructor.
  Gc = nullptr;
}

void TX11Presenter::DropImage() {
  if (Image == nullptr) return;
  Image->data = nullptr;  // the bitmap or the conversion memory owns the memory
  XDestroyImage(Image);
  Image = nullptr;
  ImageStore = nullptr;
  ImageInShm = false;
  Converted.reset();
}

XImage* TX11Presenter::ImageOf(TBitmap& bitmap) {
  const TPixelStore* const owner = &bitmap.PixelStore();
  const auto width = static_cast<unsigned>(bitmap.Width());
  const auto height = static_cast<unsigned>(bitmap.Height());
  // A conversion image serves any bitmap of its size, since Show converts the pixels anew each
  // time. An image over a bitmap's own memory points into one store, so another store needs
  // another image even at the same size.
  if (Image != nullptr && (Converts || ImageStore == owner) && Image->width == bitmap.Width() &&
      Image->height == bitmap.Height())
    return Image;
  DropImage();
  if (Converts) return ConversionImage(width, height);
  auto* store = dynamic_cast<TX11PixelStore*>(&bitmap.PixelStore());
  // XShmCreateImage takes no stride and works out the row length from the width, so only rows
  // without a gap will do. The segment must also be attached on this very connection.
  if (store != nullptr && store->Memory.SharedDisplay == XDisplay && bitmap.Stride() == bitmap.Width()) {
    Image = XShmCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap,
                            static_cast<char*>(store->Memory.Data), &store->Memory.Segment, width, height);
    ImageInShm = Image != nullptr;
  }
  if (Image == nullptr) {
    Image = XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0,
                         reinterpret_cast<char*>(bitmap.ScanLine(0)), width, height, 32,
                         static_cast<int>(bitmap.Stride() * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))));
  }
  if (Image == nullptr) return nullptr;
  Image->byte_order = NativeByteOrder;
  ImageStore = owner;
  return Image;
}

// As large as the bitmap, so that each part goes to the same place in it as on the window.
XImage* TX11Presenter::ConversionImage(unsigned width, unsigned height) {
  // Rows are rounded up to 32 bits: 101 pixels of 16 bits are 1616 bits, and (1616 + 31) / 32 * 4
  // gives 204 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel) + 31) / 32 * 4;
  Converted = std::make_unique<TX11SharedMemory>(rowBytes * height, XDisplay);
  if (Converted->Data == nullptr) {
    Converted.reset();
    return nullptr;
  }
  auto* data = static_cast<char*>(Converted->Data);
  if (Converted->SharedDisplay == XDisplay) {
    Image = XShmCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, data, &Converted->Segment,
                            width, height);
    // A server that pads rows otherwise than to 32 bits gets them through the socket.
    if (Image != nullptr && static_cast<std::size_t>(Image->bytes_per_line) != rowBytes) {
      // Only the image goes; the memory stays with Converted and is used again by XCreateImage
      // below.
      Image->data = nullptr;
      XDestroyImage(Image);
      Image = nullptr;
    }
    ImageInShm = Image != nullptr;
  }
  if (Image == nullptr) {
    Image = XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0, data, width, height, 32,
                         static_cast<int>(rowBytes));
  }
  if (Image == nullptr) {
    Converted.reset();
    return nullptr;
  }
  Image->byte_order = NativeByteOrder;
  return Image;
}

void TX11Presenter::Show(TBitmap& bitmap, const std::vector<TRect>& rects) {
  if (!Bound() || bitmap.Width() == 0 || bitmap.Height() == 0) return;
  XImage* image = ImageOf(bitmap);
  if (image == nullptr) return;
  const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  for (const TRect& rect : rects) {
    // Exposed rectangles may reach beyond the bitmap; unclipped, Convert would read and write
    // outside both buffers.
    const TRect part = Intersect(rect, whole);
    if (part.IsEmpty()) continue;
    if (Converts) Format->Convert(bitmap.ScanLine(0), bitmap.Stride(), image->data, image->bytes_per_line, part);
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

void TX11Presenter::Fill(const TRect& part, std::uint32_t rgb) {
  if (!Bound() || part.IsEmpty()) return;
  // Format exists even when Converts is false; its tables then give the colour back unchanged. The
  // request is not flushed here and waits for a later flush, such as Show's.
  XSetForeground(XDisplay, Gc, Format->Pixel(rgb));
  XFillRectangle(XDisplay, XWindow, Gc, part.Left, part.Top, static_cast<unsigned>(part.Width()),
                 static_cast<unsigned>(part.Height()));
}
