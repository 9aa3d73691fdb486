#include "platform/Damage.h"

#include <algorithm>

namespace {

// The surface is cut into this many horizontal bands; each keeps at most PerBand rectangles.
constexpr int BandCount = 16;
constexpr std::size_t PerBand = MaxPresentRects / BandCount;

// What merging two rectangles adds to what must be shown (negative where they overlap).
long long MergeCost(const TRect& a, const TRect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// The band's rectangles, ordered by their left edges, merged while neighbours overlap or
// touch, and then, the cheapest pair first, until no more than PerBand are left.
void CoalesceBand(std::vector<TRect>& band) {
  std::sort(band.begin(), band.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  while (band.size() > 1) {
    std::size_t cheapest = 0;
    for (std::size_t i = 1; i + 1 < band.size(); ++i) {
      if (MergeCost(band[i], band[i + 1]) < MergeCost(band[cheapest], band[cheapest + 1])) cheapest = i;
    }
    if (band.size() <= PerBand && MergeCost(band[cheapest], band[cheapest + 1]) > 0) break;
    band[cheapest] = Union(band[cheapest], band[cheapest + 1]);
    band.erase(band.begin() + static_cast<std::ptrdiff_t>(cheapest) + 1);
  }
}

}  // namespace

std::vector<TRect> CoalesceDamage(const std::vector<TRect>& damage, const TRect& surface) {
  const int bandHeight = std::max(1, (surface.Height() + BandCount - 1) / BandCount);
  std::vector<std::vector<TRect>> bands(BandCount);
  for (const TRect& rect : damage) {
    const TRect part = Intersect(rect, surface);
    if (part.IsEmpty()) continue;
    // A rectangle belongs to the band its top row lies in, wherever it ends.
    bands[static_cast<std::size_t>((part.Top - surface.Top) / bandHeight)].push_back(part);
  }
  std::vector<TRect> shown;
  long long area = 0;
  for (std::vector<TRect>& band : bands) {
    CoalesceBand(band);
    for (const TRect& rect : band) {
      shown.push_back(rect);
      area += Area(rect);
    }
  }
  // Beyond half the surface, one rectangle costs less than many.
  if (2 * area > Area(surface)) return {surface};
  return shown;
}
