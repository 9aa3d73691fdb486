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

namespace {

// More separate things than a window draws over a frame (the dialog draws six lines).
constexpr std::size_t MaxDrawnAreas = 16;

bool Contains(const TRect& outer, const TRect& inner) { return Intersect(outer, inner) == inner; }

}  // namespace

void TCanvas::Drawn(const TRect& area) {
  if (area.IsEmpty()) return;
  Bitmap.Changed(area);
  for (const TRect& known : FDrawnAreas) {
    if (Contains(known, area)) return;
  }
  std::erase_if(FDrawnAreas, [&](const TRect& known) { return Contains(area, known); });
  FDrawnAreas.push_back(area);
  if (FDrawnAreas.size() <= MaxDrawnAreas) return;
  TRect bounds;
  for (const TRect& known : FDrawnAreas) bounds = Union(bounds, known);
  FDrawnAreas.assign(1, bounds);
}

void TCanvas::TakeDrawnAreas(std::vector<TRect>& areas) {
  areas.clear();
  std::swap(areas, FDrawnAreas);
  // The bitmap may have shrunk since.
  const TRect surface{0, 0, Bitmap.Width(), Bitmap.Height()};
  for (TRect& area : areas) area = Intersect(area, surface);
  std::erase_if(areas, [](const TRect& area) { return area.IsEmpty(); });
}
