// Bitmap memory as a 32-bpp top-down DIB section, selected into a memory device context, so
// that the engine writes the rows, GDI draws text on them and windows copy them, all in place.
#pragma once

#include "platform/Graphics.h"

struct HDC__;
struct HBITMAP__;

class TWin32PixelStore : public TPixelStore {
 public:
  TWin32PixelStore(int width, int height);
  ~TWin32PixelStore() override;
  TWin32PixelStore(const TWin32PixelStore&) = delete;
  TWin32PixelStore& operator=(const TWin32PixelStore&) = delete;

  // nullptr for an empty bitmap.
  HDC__* Dc() const { return FDc; }

 private:
  HDC__* FDc = nullptr;
  HBITMAP__* FBitmap = nullptr;
  void* FPrevious = nullptr;
};
