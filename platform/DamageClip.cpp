#include "platform/DamageClip.h"

#include <algorithm>

namespace {

// What a window system spends on a clip's rectangle besides its pixels, in pixels it copies
// in the same time: once for the rectangle, and again for each of its rows. Measured on Xvfb
// copying through a clip once every 40 ms, as the saver does (its caches cold each time):
// about 75 ns a rectangle, 18 ns a row of one, 0.32 ns a pixel.
constexpr long long RectCostPixels = 240;
constexpr long long RowCostPixels = 56;

// The rows of the surface go in bands this high at first, higher while the rectangles are
// too many: low enough to follow the damage's top and bottom edges closely, high enough to
// keep the rectangles few.
constexpr int FirstBandRows = 4;

struct TSpan {
  int Left;
  int Right;
};

// Kept from frame to frame: once they have grown, a frame allocates nothing here.
struct TScratch {
  std::vector<std::size_t> BandEnds;  // band b's spans end at Spans[BandEnds[b]]
  std::vector<TSpan> Spans;           // each band's spans, by left edge
  std::vector<TSpan> Joined;          // one band's spans, joined
};

bool SameSpans(const TRect* shown, const std::vector<TSpan>& spans) {
  for (const TSpan& span : spans) {
    if (shown->Left != span.Left || shown->Right != span.Right) return false;
    ++shown;
  }
  return true;
}

// The damage (ordered by left edge) cut into bands of bandRows rows from the surface's top:
// in each band, every rectangle that reaches into it becomes a span, and spans that overlap,
// touch, or lie closer than a rectangle's cost apart are joined; a band with the spans of the
// band above joins it. Into shown; returns the cost of showing them.
long long ShowInBands(const std::vector<TRect>& damage, const TRect& surface, int bandRows, TScratch& scratch,
                      std::vector<TRect>& shown) {
  const int bands = (surface.Height() + bandRows - 1) / bandRows;
  auto bandOf = [&](int row) { return static_cast<std::size_t>((row - surface.Top) / bandRows); };
  // A counting sort by band that keeps each band's spans in the damage's order.
  std::vector<std::size_t>& ends = scratch.BandEnds;
  ends.assign(static_cast<std::size_t>(bands) + 1, 0);
  for (const TRect& rect : damage) {
    for (std::size_t band = bandOf(rect.Top); band <= bandOf(rect.Bottom - 1); ++band) ++ends[band + 1];
  }
  for (std::size_t band = 0; band < static_cast<std::size_t>(bands); ++band) ends[band + 1] += ends[band];
  scratch.Spans.resize(ends.back());
  for (const TRect& rect : damage) {
    for (std::size_t band = bandOf(rect.Top); band <= bandOf(rect.Bottom - 1); ++band)
      scratch.Spans[ends[band]++] = {rect.Left, rect.Right};
  }
  // Each band's count was added to its end: they are the band starts now, one band down.

  shown.clear();
  long long cost = 0;
  std::size_t above = 0;  // where the band above starts in shown
  bool aboveAdjoins = false;
  for (std::size_t band = 0; band < static_cast<std::size_t>(bands); ++band) {
    const std::size_t first = band == 0 ? 0 : ends[band - 1];
    const std::size_t last = ends[band];
    if (first == last) {
      aboveAdjoins = false;
      continue;
    }
    const int top = surface.Top + static_cast<int>(band) * bandRows;
    const int bottom = std::min(top + bandRows, surface.Bottom);
    const int rows = bottom - top;
    std::vector<TSpan>& joined = scratch.Joined;
    joined.clear();
    for (std::size_t i = first; i < last; ++i) {
      const TSpan span = scratch.Spans[i];
      if (!joined.empty() && static_cast<long long>(span.Left - joined.back().Right) * rows <=
                                 RectCostPixels + rows * RowCostPixels) {
        joined.back().Right = std::max(joined.back().Right, span.Right);
      } else {
        joined.push_back(span);
      }
    }
    for (const TSpan& span : joined) cost += rows * (span.Right - span.Left + RowCostPixels);
    if (aboveAdjoins && shown.size() - above == joined.size() && SameSpans(shown.data() + above, joined)) {
      for (std::size_t i = above; i < shown.size(); ++i) shown[i].Bottom = bottom;
      continue;
    }
    cost += RectCostPixels * static_cast<long long>(joined.size());
    above = shown.size();
    aboveAdjoins = true;
    for (const TSpan& span : joined) shown.push_back({span.Left, top, span.Right, bottom});
  }
  return cost;
}

}  // namespace

std::vector<TRect> ClipOfDamage(std::vector<TRect> damage, const TRect& surface, std::size_t maxRects) {
  thread_local TScratch scratch;
  thread_local std::vector<TRect> shown;
  auto clipped = damage.begin();
  for (const TRect& rect : damage) {
    const TRect part = Intersect(rect, surface);
    if (!part.IsEmpty()) *clipped++ = part;
  }
  damage.erase(clipped, damage.end());
  if (damage.empty()) return damage;
  std::sort(damage.begin(), damage.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  long long cost = 0;
  for (int bandRows = FirstBandRows;; bandRows *= 2) {
    cost = ShowInBands(damage, surface, bandRows, scratch, shown);
    if (shown.size() <= std::max<std::size_t>(maxRects, 1) || bandRows >= surface.Height()) break;
  }
  // One band of the whole surface's height can still hold too many: then it is shown whole.
  const long long whole = Area(surface) + surface.Height() * RowCostPixels + RectCostPixels;
  if (cost >= whole || shown.size() > maxRects) {
    damage.assign(1, surface);
  } else {
    damage.assign(shown.begin(), shown.end());
  }
  return damage;
}

bool FollowsInYXBands(const TRect& before, const TRect& rect) {
  if (rect.IsEmpty()) return false;
  const bool sameBand = rect.Top == before.Top && rect.Bottom == before.Bottom;
  return sameBand ? rect.Left > before.Right : rect.Top >= before.Bottom;
}

bool IsYXBanded(const std::vector<TRect>& rects) {
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].IsEmpty() || (i > 0 && !FollowsInYXBands(rects[i - 1], rects[i]))) return false;
  }
  return true;
}
