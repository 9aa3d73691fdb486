#include <gtest/gtest.h>

#include <vector>

#include "platform/Types.h"

namespace {

// What lies outside another rectangle, as the screen a saver covers around its animation.
TEST(RectTest, SubtractLeavesExactlyWhatLiesOutside) {
  const TRect screen{0, 0, 40, 30};
  const TRect others[] = {
      {10, 5, 20, 15},    // inside
      {0, 0, 20, 30},     // the left monitor of two
      {20, 0, 40, 30},    // the right one
      {0, 0, 40, 30},     // all of it
      {-10, -10, 60, 50}, // more than all of it
      {30, 20, 50, 40},   // across a corner
      {50, 0, 60, 10},    // beside it
      {5, 5, 5, 25},      // empty
  };
  for (const TRect& other : others) {
    const std::vector<TRect> parts = Subtract(screen, other);
    EXPECT_LE(parts.size(), 4u);
    for (int y = screen.Top - 1; y <= screen.Bottom; ++y) {
      for (int x = screen.Left - 1; x <= screen.Right; ++x) {
        const auto holds = [x, y](const TRect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
        int count = 0;
        for (const TRect& part : parts) count += holds(part) ? 1 : 0;
        const int expected = holds(screen) && !holds(other) ? 1 : 0;
        ASSERT_EQ(count, expected) << "pixel " << x << "," << y << " outside " << other.Left << "," << other.Top
                                   << "," << other.Right << "," << other.Bottom;
      }
    }
  }
}

}  // namespace
