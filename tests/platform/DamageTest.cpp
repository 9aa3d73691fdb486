#include <gtest/gtest.h>

#include <vector>

#include "platform/Damage.h"
#include "platform/Random.h"

namespace {

// Damage like a frame's: each dot's old and new place, 2r + 6 pixels square.
std::vector<TRect> Discs(int count, int width, int height, int size) {
  std::vector<TRect> discs;
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(Random(static_cast<std::uint32_t>(width)));
    const int y = static_cast<int>(Random(static_cast<std::uint32_t>(height)));
    discs.push_back({x - size / 2, y - size / 2, x + size / 2, y + size / 2});
  }
  return discs;
}

// Every damaged pixel of the surface is among those shown, and nothing outside it is.
void ExpectCovers(const std::vector<TRect>& shown, const std::vector<TRect>& damage, const TRect& surface) {
  std::vector<char> covered(static_cast<std::size_t>(Area(surface)));
  for (const TRect& rect : shown) {
    ASSERT_EQ(Intersect(rect, surface), rect) << "outside the surface";
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) covered[static_cast<std::size_t>(y * surface.Width() + x)] = 1;
  }
  for (const TRect& rect : damage) {
    const TRect part = Intersect(rect, surface);
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x)
        ASSERT_TRUE(covered[static_cast<std::size_t>(y * surface.Width() + x)]) << x << "," << y << " is not shown";
  }
}

long long TotalArea(const std::vector<TRect>& rects) {
  long long total = 0;
  for (const TRect& rect : rects) total += Area(rect);
  return total;
}

TEST(DamageTest, WhateverTheDamageItIsAllShownInFewRectangles) {
  RandSeed = 99;
  const TRect surface{0, 0, 320, 200};
  for (const int count : {1, 2, 7, 40, 150, 600, 3000}) {
    for (const int size : {3, 12, 30}) {
      const std::vector<TRect> damage = Discs(count, 340, 220, size);
      const std::vector<TRect> shown = CoalesceDamage(damage, surface);
      ExpectCovers(shown, damage, surface);
      EXPECT_LE(shown.size(), MaxPresentRects) << count << " of " << size;
    }
  }
}

TEST(DamageTest, FewRectanglesApartStayAsTheyAre) {
  const std::vector<TRect> damage = {{10, 10, 30, 30}, {500, 40, 520, 60}, {100, 900, 130, 930}};
  EXPECT_EQ(CoalesceDamage(damage, {0, 0, 1920, 1080}), damage);
  // Touching ones, or one inside another, become one.
  EXPECT_EQ(CoalesceDamage({{10, 10, 30, 30}, {12, 12, 20, 20}, {30, 10, 50, 30}}, {0, 0, 100, 100}),
            (std::vector<TRect>{{10, 10, 50, 30}}));
}

// A hundred dots on a full-HD screen: shown close to what changed. A thousand: the whole
// screen at once, cheaper than a thousand pieces.
TEST(DamageTest, SparseDotsStayTightAndDenseOnesBecomeTheWholeSurface) {
  RandSeed = 7;
  const TRect screen{0, 0, 1920, 1080};
  const std::vector<TRect> hundred = Discs(200, 1920, 1080, 26);  // old and new places
  const std::vector<TRect> shown = CoalesceDamage(hundred, screen);
  EXPECT_LE(TotalArea(shown), 2 * TotalArea(hundred));
  EXPECT_EQ(CoalesceDamage(Discs(2000, 1920, 1080, 26), screen), std::vector<TRect>{screen});
}

}  // namespace
