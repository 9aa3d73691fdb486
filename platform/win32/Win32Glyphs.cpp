/*
 * Draws the tick and the cross as 32-bit icons with GDI and hands them out by button kind.
 * StandardGlyph has DrawGlyph make both on the first call and keeps the handles in statics, so
 * callers share them and none may destroy them.
 */
#include "platform/win32/Win32Glyphs.h"

#include <cstdint>
#include <vector>

#include "platform/os/WinHeaders.h"

namespace {

constexpr int GlyphSize = 16;

// Strokes in a 16 x 16 square, as polylines.
HICON DrawGlyph(COLORREF color, const std::vector<std::vector<POINT>>& strokes) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = GlyphSize;
  info.bmiHeader.biHeight = -GlyphSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previousBitmap = SelectObject(dc, colour);
  const HPEN pen = CreatePen(PS_SOLID, 2, color);
  const HGDIOBJ previousPen = SelectObject(dc, pen);
  for (const auto& stroke : strokes) Polyline(dc, stroke.data(), static_cast<int>(stroke.size()));
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBitmap);
  DeleteObject(pen);
  DeleteDC(dc);
  // Pending GDI drawing must land before the bits are read directly.
  GdiFlush();

  // GDI leaves alpha at 0: whatever the pen touched becomes opaque, the rest transparent.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // The test reads colour only: a black pen would leave 0 and stay transparent.
  for (int i = 0; i < GlyphSize * GlyphSize; ++i) {
    if ((pixels[i] & 0x00FFFFFFu) != 0) pixels[i] |= 0xFF000000u;
  }
  // One bit per pixel, 16 * 16 / 8 = 32 bytes; all zero, so the alpha channel alone decides what
  // shows.
  const std::vector<BYTE> maskBits(GlyphSize * GlyphSize / 8, 0);
  const HBITMAP mask = CreateBitmap(GlyphSize, GlyphSize, 1, 1, maskBits.data());
  ICONINFO icon{TRUE, 0, 0, mask, colour};
  const HICON result = CreateIconIndirect(&icon);
  // The icon holds its own copies of both bitmaps.
  DeleteObject(mask);
  DeleteObject(colour);
  return result;
}

}  // namespace

HICON StandardGlyph(TBitBtnKind kind) {
  static const HICON ok = DrawGlyph(RGB(0, 128, 0), {{{2, 8}, {6, 12}, {13, 3}}});
  static const HICON cancel = DrawGlyph(RGB(192, 0, 0), {{{3, 3}, {12, 12}}, {{12, 3}, {3, 12}}});
  switch (kind) {
    case bkOK:
      return ok;
    case bkCancel:
      return cancel;
    case bkCustom:
      break;
  }
  return nullptr;
}
