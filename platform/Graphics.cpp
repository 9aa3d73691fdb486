#include "platform/Graphics.h"

#include <algorithm>
#include <utility>

#include "platform/Backend.h"

TBitmap::TBitmap() : FCanvas(*this) { Reallocate(); }

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
  if (width == FWidth) return;
  FWidth = std::max(width, 0);
  Reallocate();
}

void TBitmap::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = std::max(height, 0);
  Reallocate();
}

void TBitmap::Reallocate() {
  Store = Backend().CreatePixelStore(FWidth, FHeight);
  Changed();
}

void TBitmap::Changed(const TRect& rect) {
  const TRect area = rect.IsEmpty() ? TRect{0, 0, FWidth, FHeight} : rect;
  if (OnChange) OnChange(area);
}

void TCanvas::FillRect(const TRect& rect) {
  const TRect area = Intersect(rect, {0, 0, Bitmap.Width(), Bitmap.Height()});
  if (area.IsEmpty()) return;
  const std::uint32_t pixel = ColorToPixel(Brush.Color);
  for (int row = area.Top; row < area.Bottom; ++row) {
    std::uint32_t* line = Bitmap.ScanLine(row);
    std::fill(line + area.Left, line + area.Right, pixel);
  }
  Drawn(area);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (Bitmap.Width() == 0 || Bitmap.Height() == 0 || text.empty()) return;
  const TRect drawn = Backend().RenderText(Bitmap, Font, TransparentText, CenteredText, x, y, text);
  Drawn(Intersect(drawn, {0, 0, Bitmap.Width(), Bitmap.Height()}));
}

void TCanvas::Drawn(const TRect& area) {
  if (area.IsEmpty()) return;
  FDrawnArea = Union(FDrawnArea, area);
  Bitmap.Changed(area);
}

TRect TCanvas::TakeDrawnArea() {
  return Intersect(std::exchange(FDrawnArea, TRect{}), {0, 0, Bitmap.Width(), Bitmap.Height()});
}
