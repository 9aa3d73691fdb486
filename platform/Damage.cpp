#include "platform/Damage.h"

#include <algorithm>

namespace {

// The surface is cut into this many horizontal bands; each keeps at most PerBand rectangles.
constexpr int BandCount = 16;
constexpr std::size_t PerBand = MaxPresentRects / BandCount;

// Showing one more rectangle costs the window system about as much as showing this many more
// pixels (a request to read, a clip to set up), so pieces closer than that are shown as one.
constexpr long long RequestCostPixels = 2048;

// What merging two rectangles adds to what must be shown (negative where they overlap).
long long MergeCost(const TRect& a, const TRect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// The band's rectangles, ordered by their left edges, merged the cheapest pair first while a
// merge costs less than a rectangle of its own, and then until no more than PerBand are left.
void CoalesceBand(std::vector<TRect>& band) {
  std::sort(band.begin(), band.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  while (band.size() > 1) {
    std::size_t cheapest = 0;
    for (std::size_t i = 1; i + 1 < band.size(); ++i) {
      if (MergeCost(band[i], band[i + 1]) < MergeCost(band[cheapest], band[cheapest + 1])) cheapest = i;
    }
    if (band.size() <= PerBand && MergeCost(band[cheapest], band[cheapest + 1]) > RequestCostPixels) break;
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
  long long cost = 0;
  for (std::vector<TRect>& band : bands) {
    CoalesceBand(band);
    for (const TRect& rect : band) {
      shown.push_back(rect);
      cost += Area(rect) + RequestCostPixels;
    }
  }
  // Where the pieces cost about as much as the whole, the whole costs less to show.
  if (2 * cost > Area(surface)) return {surface};
  return shown;
}
