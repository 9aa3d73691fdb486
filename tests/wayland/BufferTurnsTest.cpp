// The Wayland backend's two buffers, against compositors that give them back at different
// moments: every frame shown is the whole picture as it is, no buffer is painted while the
// compositor holds it, and a compositor that copies only what it is told changed (as wlroots
// does) shows the picture too.
#include "platform/wayland/BufferTurns.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int Side = 24;

// A picture of Side x Side numbers: what a frame wrote there.
using TPicture = std::vector<int>;

void Copy(const TPicture& from, TPicture& to, const std::vector<TRect>& areas) {
  for (const TRect& area : areas) {
    for (int y = area.Top; y < area.Bottom; ++y) {
      for (int x = area.Left; x < area.Right; ++x) to[y * Side + x] = from[y * Side + x];
    }
  }
}

// When the compositor gives back a buffer it was shown.
enum TRelease {
  AtOnce,             // it copies the buffer as the frame comes
  WhenNextIsShown,    // it reads the buffer until the next one replaces it
  AStepAfterNext,     // late: for a while it holds both
};

class TCompositor {
 public:
  explicit TCompositor(TRelease release) : Release(release) {}

  // A frame comes: it takes what it is told changed from the buffer.
  void Show(int buffer, const TPicture& pixels, const std::vector<TRect>& damage) {
    Copy(pixels, Screen, damage);
    Held[buffer] = true;
    if (Release == AtOnce) Giving.push_back(buffer);
    if (Previous && *Previous != buffer) (Release == WhenNextIsShown ? Giving : Late).push_back(*Previous);
    Previous = buffer;
  }

  // The buffers it gives back now, in order.
  std::vector<int> GiveBack() {
    std::vector<int> given = std::move(Giving);
    Giving = std::move(Late);
    Late.clear();
    for (int buffer : given) Held[buffer] = false;
    return given;
  }

  const TRelease Release;
  TPicture Screen = TPicture(Side * Side, -1);
  bool Held[2] = {false, false};

 private:
  std::optional<int> Previous;
  std::vector<int> Giving;
  std::vector<int> Late;
};

class BufferTurnsTest : public testing::TestWithParam<TRelease> {};

TEST_P(BufferTurnsTest, EveryFrameIsThePictureAndNoHeldBufferIsPainted) {
  TCompositor compositor(GetParam());
  TBufferTurns turns;
  turns.Reset(Side, Side);
  TPicture picture(Side * Side, 0);
  TPicture buffers[2] = {TPicture(Side * Side, -2), TPicture(Side * Side, -3)};
  int shown = 0;
  int waited = 0;
  auto showNext = [&] {
    const std::optional<TBufferTurns::TTurn> turn = turns.Next();
    if (!turn) {
      // Only a compositor that holds both buffers keeps a change from the screen.
      if (compositor.Screen != picture) {
        ASSERT_TRUE(compositor.Held[0] && compositor.Held[1]) << "a change waits with a buffer free";
        ++waited;
      }
      return;
    }
    ASSERT_FALSE(compositor.Held[turn->Buffer]) << "painted buffer " << turn->Buffer << " while it was held";
    Copy(picture, buffers[turn->Buffer], turn->Paint);
    ASSERT_EQ(buffers[turn->Buffer], picture) << "buffer " << turn->Buffer << " lacks changes, at frame " << shown;
    compositor.Show(turn->Buffer, buffers[turn->Buffer], turn->Damage);
    ASSERT_EQ(compositor.Screen, picture) << "the compositor was not told of every change, at frame " << shown;
    ++shown;
  };

  std::mt19937 random(7);
  for (int step = 1; step <= 300; ++step) {
    // A few parts of the picture change, some of them reaching past its edges.
    std::vector<TRect> changed;
    for (unsigned count = random() % 4; count > 0; --count) {
      const int left = static_cast<int>(random() % (Side + 4)) - 2;
      const int top = static_cast<int>(random() % (Side + 4)) - 2;
      const TRect rect = Bounds(left, top, static_cast<int>(random() % 9) + 1, static_cast<int>(random() % 9) + 1);
      changed.push_back(rect);
      const TRect inside = Intersect(rect, {0, 0, Side, Side});
      for (int y = inside.Top; y < inside.Bottom; ++y) {
        for (int x = inside.Left; x < inside.Right; ++x) picture[y * Side + x] = step;
      }
    }
    turns.Changed(changed);
    showNext();
    // As the backend does when the compositor gives a buffer back: what waited is shown.
    for (int buffer : compositor.GiveBack()) {
      turns.Released(buffer);
      showNext();
    }
  }
  EXPECT_GT(shown, 100);
  if (GetParam() == AStepAfterNext) {
    EXPECT_GT(waited, 0) << "the compositor never held both buffers";
  }
}

INSTANTIATE_TEST_SUITE_P(Compositors, BufferTurnsTest, testing::Values(AtOnce, WhenNextIsShown, AStepAfterNext));

}  // namespace
