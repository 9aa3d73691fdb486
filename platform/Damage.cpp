#include "platform/Damage.h"

#include <algorithm>
#include <tuple>

namespace {

// The surface is cut into this many horizontal bands; each keeps at most PerBand rectangles.
constexpr int BandCount = 16;
constexpr std::size_t PerBand = MaxPresentRects / BandCount;

// Showing one more rectangle costs the window system about as much as showing this many more
// pixels (a request to read, a clip to set up), so pieces closer than that are shown as one.
constexpr long long RequestCostPixels = 2048;

// What merging two rectangles adds to what must be shown (negative where they overlap).
long long MergeCost(const TRect& a, const TRect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// The band's rectangles [first, first + count), ordered by their left edges, merged the
// cheapest pair first while a merge costs less than a rectangle of its own, and then until no
// more than PerBand are left. Returns how many are left, at the front of the range.
std::size_t CoalesceBand(TRect* first, std::size_t count) {
  while (count > 1) {
    std::size_t cheapest = 0;
    for (std::size_t i = 1; i + 1 < count; ++i) {
      if (MergeCost(first[i], first[i + 1]) < MergeCost(first[cheapest], first[cheapest + 1])) cheapest = i;
    }
    if (count <= PerBand && MergeCost(first[cheapest], first[cheapest + 1]) > RequestCostPixels) break;
    first[cheapest] = Union(first[cheapest], first[cheapest + 1]);
    std::move(first + cheapest + 2, first + count, first + cheapest + 1);
    --count;
  }
  return count;
}

}  // namespace

// In the damage's own storage: a frame allocates nothing here.
std::vector<TRect> CoalesceDamage(std::vector<TRect> damage, const TRect& surface) {
  const int bandHeight = std::max(1, (surface.Height() + BandCount - 1) / BandCount);
  // A rectangle belongs to the band its top row lies in, wherever it ends.
  auto band = [&](const TRect& rect) { return (rect.Top - surface.Top) / bandHeight; };
  auto clipped = damage.begin();
  for (const TRect& rect : damage) {
    const TRect part = Intersect(rect, surface);
    if (!part.IsEmpty()) *clipped++ = part;
  }
  damage.erase(clipped, damage.end());
  std::sort(damage.begin(), damage.end(), [&](const TRect& a, const TRect& b) {
    return std::make_tuple(band(a), a.Left, a.Top, a.Right, a.Bottom) <
           std::make_tuple(band(b), b.Left, b.Top, b.Right, b.Bottom);
  });

  std::size_t shown = 0;
  long long cost = 0;
  for (std::size_t first = 0; first < damage.size();) {
    std::size_t last = first + 1;
    while (last < damage.size() && band(damage[last]) == band(damage[first])) ++last;
    const std::size_t left = CoalesceBand(damage.data() + first, last - first);
    for (std::size_t i = 0; i < left; ++i) {
      damage[shown] = damage[first + i];
      cost += Area(damage[shown++]) + RequestCostPixels;
    }
    first = last;
  }
  damage.resize(shown);
  // Where the pieces cost about as much as the whole, the whole costs less to show.
  if (2 * cost > Area(surface)) damage.assign(1, surface);
  return damage;
}
