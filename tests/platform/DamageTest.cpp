#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Damage.h"
#include "platform/DamageClip.h"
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

// Whatever the damage and the bound, every damaged pixel is shown, in a clip an X server can
// take as it is, in no more rectangles than allowed.
TEST(DamageClipTest, WhateverTheDamageItIsAllShownInYXBandsWithinTheBound) {
  RandSeed = 99;
  const TRect surface{0, 0, 320, 200};
  for (const std::size_t bound : {std::size_t{1}, std::size_t{8}, std::size_t{64}, MaxClipRects}) {
    for (const int count : {1, 2, 7, 40, 150, 600, 3000}) {
      for (const int size : {1, 3, 12, 30}) {
        const std::vector<TRect> damage = Discs(count, 340, 220, size);
        const std::vector<TRect> shown = ClipOfDamage(damage, surface, bound);
        SCOPED_TRACE(std::to_string(count) + " of " + std::to_string(size) + ", at most " + std::to_string(bound));
        ExpectCovers(shown, damage, surface);
        EXPECT_TRUE(IsYXBanded(shown));
        EXPECT_LE(shown.size(), bound);
      }
    }
  }
  EXPECT_TRUE(ClipOfDamage({{-50, -50, -1, -1}, {400, 10, 500, 20}, {5, 5, 5, 50}}, surface).empty());
}

// A rectangle apart from the others is shown by itself, its columns exactly, its rows to the
// nearest band at most.
TEST(DamageClipTest, RectanglesApartStayApartAndTight) {
  const std::vector<TRect> damage = {{10, 10, 30, 30}, {500, 40, 520, 60}, {100, 900, 130, 930}};
  const std::vector<TRect> shown = ClipOfDamage(damage, {0, 0, 1920, 1080});
  ASSERT_EQ(shown.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Intersect(shown[i], damage[i]), damage[i]);
    EXPECT_EQ(shown[i].Left, damage[i].Left);
    EXPECT_EQ(shown[i].Right, damage[i].Right);
    EXPECT_LE(shown[i].Height(), damage[i].Height() + 6);
  }
}

// Rectangles that touch, side by side or one above the other, or lie one inside another, are
// one: the same spans in the band below join the band above.
TEST(DamageClipTest, TouchingOrNestedRectanglesBecomeOne) {
  const TRect surface{0, 0, 100, 100};
  const struct {
    std::vector<TRect> Damage;
    TRect Shown;
  } cases[] = {
      {{{8, 8, 32, 32}, {12, 12, 20, 20}, {32, 8, 52, 32}}, {8, 8, 52, 32}},  // beside, and inside
      {{{8, 8, 32, 20}, {8, 20, 32, 40}}, {8, 8, 32, 40}},                    // above each other
      {{{0, 0, 100, 60}, {0, 60, 100, 100}}, surface},                         // the whole surface
  };
  for (const auto& c : cases) EXPECT_EQ(ClipOfDamage(c.Damage, surface), std::vector<TRect>{c.Shown});
}

// A hundred dots on a full-HD screen: shown close to what changed. A thousand (a third of the
// screen changed): less than the whole screen still. Damage over nearly all of it: the whole
// screen, one rectangle.
TEST(DamageClipTest, DotsStayTightAndNearlyAllOfTheSurfaceIsAllOfIt) {
  RandSeed = 7;
  const TRect screen{0, 0, 1920, 1080};
  const std::vector<TRect> hundred = Discs(200, 1920, 1080, 26);  // old and new places
  EXPECT_LE(TotalArea(ClipOfDamage(hundred, screen)), 2 * TotalArea(hundred));
  const std::vector<TRect> thousand = Discs(1000, 1920, 1080, 26);
  EXPECT_LE(TotalArea(ClipOfDamage(thousand, screen)), Area(screen) * 3 / 4);
  EXPECT_EQ(ClipOfDamage({{0, 0, 1920, 1070}, {0, 1071, 1920, 1080}}, screen), std::vector<TRect>{screen});
}

TEST(DamageClipTest, YXBandedMeansBandsInOrderAndGapsWithinThem) {
  const struct {
    std::vector<TRect> Rects;
    bool Banded;
  } cases[] = {
      {{}, true},
      {{{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 10, 8, 12}}, true},
      {{{0, 0, 10, 10}, {10, 0, 30, 10}}, false},   // touching in a band
      {{{0, 0, 10, 10}, {5, 0, 30, 10}}, false},    // overlapping in a band
      {{{20, 0, 30, 10}, {0, 0, 10, 10}}, false},   // right to left
      {{{0, 0, 10, 10}, {20, 5, 30, 15}}, false},   // bands that overlap
      {{{0, 10, 10, 20}, {0, 0, 10, 10}}, false},   // bottom to top
      {{{0, 0, 10, 10}, {20, 20, 20, 30}}, false},  // an empty one
  };
  for (const auto& c : cases) EXPECT_EQ(IsYXBanded(c.Rects), c.Banded) << ::testing::PrintToString(c.Rects.size());
}

}  // namespace
