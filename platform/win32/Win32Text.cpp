// Text on a bitmap with GDI, straight into the DIB section's memory.
#include <algorithm>

#include "platform/os/Utf16.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32PixelStore.h"
#include "platform/os/WinHeaders.h"

TRect TWin32Backend::RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                              const std::string& text) {
  auto* store = dynamic_cast<TWin32PixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || store->Dc() == nullptr || text.empty()) return {};
  const HDC dc = store->Dc();
  const std::wstring wide = Os::Utf16(text);
  const int length = static_cast<int>(wide.size());

  const HGDIOBJ previousFont = SelectObject(dc, FontFor(font));
  SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, font.Color);  // TColor is laid out as a COLORREF
  SetTextAlign(dc, (centered ? TA_CENTER : TA_LEFT) | TA_TOP | TA_NOUPDATECP);
  TextOutW(dc, x, y, wide.c_str(), length);

  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), length, &extent);
  SelectObject(dc, previousFont);
  // The glyphs are in the bits before anyone reads or writes them.
  GdiFlush();

  // Bold and italic glyphs may reach a little beyond the advance widths.
  const int overhang = static_cast<int>(extent.cy) / 4;
  const int left = centered ? x - static_cast<int>(extent.cx) / 2 : x;
  return {left - overhang, y, left + static_cast<int>(extent.cx) + overhang, y + static_cast<int>(extent.cy)};
}
