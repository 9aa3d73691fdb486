#include "platform/win32/Win32ImagePeer.h"

#include <algorithm>

#include "platform/win32/Win32PixelStore.h"
#include "platform/os/WinHeaders.h"

namespace {

TShiftState MouseShiftState(WPARAM keys) {
  TShiftState shift = 0;
  if ((keys & MK_SHIFT) != 0) shift |= ssShift;
  if ((keys & MK_CONTROL) != 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

// One region of all the parts.
HRGN RegionOf(const std::vector<TRect>& rects) {
  std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  auto* parts = reinterpret_cast<RECT*>(region->Buffer);
  RECT bounds{0, 0, 0, 0};
  for (std::size_t i = 0; i < rects.size(); ++i) {
    parts[i] = {rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom};
    UnionRect(&bounds, &bounds, &parts[i]);
  }
  region->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                 static_cast<DWORD>(rects.size() * sizeof(RECT)), bounds};
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
}

}  // namespace

TWin32ImagePeer::TWin32ImagePeer(TImage& image) : TWin32PaintedPeer(image), FImage(image) { CreateChild(ImageClass, 0); }

// The parts go to the screen at once, through one clip region: a single copy however many
// parts changed. Invalidating them instead would have the window system keep an update region
// of hundreds of rectangles every frame, which under Wine costs several times the CPU and
// frames; WM_PAINT still repaints whatever the window system exposes.
void TWin32ImagePeer::Present(const std::vector<TRect>& rects) {
  if (Window() == nullptr || rects.empty()) return;
  const HRGN parts = RegionOf(rects);
  const HDC dc = GetDC(Window());
  if (parts != nullptr && dc != nullptr) {
    SelectClipRgn(dc, parts);
    RECT bounds;
    GetRgnBox(parts, &bounds);
    Paint(dc, bounds);
  }
  if (dc != nullptr) ReleaseDC(Window(), dc);
  if (parts != nullptr) DeleteObject(parts);
}

void TWin32ImagePeer::Paint(HDC dc, const RECT& area) {
  TBitmap& bitmap = FImage.Picture.Bitmap;
  const auto* store = dynamic_cast<const TWin32PixelStore*>(&bitmap.PixelStore());
  if (store != nullptr && store->Dc() != nullptr) {
    const LONG right = std::min<LONG>(area.right, bitmap.Width());
    const LONG bottom = std::min<LONG>(area.bottom, bitmap.Height());
    if (right > area.left && bottom > area.top)
      BitBlt(dc, area.left, area.top, right - area.left, bottom - area.top, store->Dc(), area.left, area.top, SRCCOPY);
  }
  // Whatever the bitmap does not cover stays black.
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT right{std::max<LONG>(area.left, bitmap.Width()), area.top, area.right, area.bottom};
  const RECT below{area.left, std::max<LONG>(area.top, bitmap.Height()), area.right, area.bottom};
  if (right.left < right.right) FillRect(dc, &right, black);
  if (below.top < below.bottom) FillRect(dc, &below, black);
  // GDI is done reading the bits before anyone writes them again.
  GdiFlush();
}

bool TWin32ImagePeer::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                    std::intptr_t& result) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      FImage.InputMouseDown(mbLeft, MouseShiftState(wParam), x, y);
      return true;
    case WM_RBUTTONDOWN:
      FImage.InputMouseDown(mbRight, MouseShiftState(wParam), x, y);
      return true;
    case WM_MBUTTONDOWN:
      FImage.InputMouseDown(mbMiddle, MouseShiftState(wParam), x, y);
      return true;
    case WM_MOUSEMOVE:
      FImage.InputMouseMove(MouseShiftState(wParam), x, y);
      return true;
    default:
      return TWin32PaintedPeer::HandleMessage(message, wParam, lParam, result);
  }
}
