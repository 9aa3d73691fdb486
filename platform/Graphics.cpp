#include "platform/Graphics.h"

#include <algorithm>
#include <utility>

#include "platform/Backend.h"

TBitmap::TBitmap() : Store(Backend().CreatePixelStore(0, 0)), FCanvas(*this) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) { Resize(std::max(width, 0), FHeight); }

void TBitmap::SetHeight(int height) { Resize(FWidth, std::max(height, 0)); }

// The size is that of the memory: it changes only once the new memory exists, so a failed
// allocation leaves the bitmap whole, as it was.
void TBitmap::Resize(int width, int height) {
  if (width == FWidth && height == FHeight) return;
  Store = Backend().CreatePixelStore(width, height);
  FWidth = width;
  FHeight = height;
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
