/*
 * Lets plain code and GDI work on the same pixels: the constructor makes the section and its
 * device context and publishes the bits through Pixels and Stride, and the destructor frees both.
 */
#include "platform/win32/Win32PixelStore.h"

#include <string>

#include "platform/SysUtils.h"
#include "platform/os/WinHeaders.h"

TWin32PixelStore::TWin32PixelStore(int width, int height) {
  // An empty size leaves FDc null, which the destructor tests.
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  FDc = CreateCompatibleDC(nullptr);
  // A throwing constructor gets no destructor call, so both are freed here.
  if (FBitmap == nullptr || FDc == nullptr || bits == nullptr) {
    if (FDc != nullptr) DeleteDC(FDc);
    if (FBitmap != nullptr) DeleteObject(FBitmap);
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  }
  FPrevious = SelectObject(FDc, FBitmap);
  Pixels = static_cast<std::uint32_t*>(bits);
  Stride = width;  // 32-bit rows need no padding
}

TWin32PixelStore::~TWin32PixelStore() {
  if (FDc == nullptr) return;
  // A bitmap still selected into a context cannot be deleted.
  SelectObject(FDc, FPrevious);
  DeleteDC(FDc);
  DeleteObject(FBitmap);
}
