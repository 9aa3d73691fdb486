// Surface coordinates and buffer pixels at integer scales: a surface covers every pixel of its
// form, is sharp on the finest output it is on, and a pointer finds the pixel it is over.
#include "platform/wayland/SurfaceScale.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceScaleTest, SurfaceLengthsCoverEveryPixel) {
  const struct {
    int Pixels, Scale, Length;
  } cases[] = {{1920, 1, 1920}, {1920, 2, 960}, {1921, 2, 961}, {1, 3, 1}, {0, 2, 1}, {-5, 1, 1}, {3840, 3, 1280}};
  for (const auto& c : cases) EXPECT_EQ(SurfaceLength(c.Pixels, c.Scale), c.Length) << c.Pixels << " at " << c.Scale;
}

TEST(SurfaceScaleTest, TheFinestOutputEnteredGivesTheScale) {
  const struct {
    std::vector<int> Entered;
    int Likely;
    bool CompositorScales;
    int Scale;
  } cases[] = {
      {{1, 2}, 1, true, 2},  // across a HiDPI and an ordinary monitor
      {{2}, 3, true, 2},     // the output it is on counts, not the likely one
      {{}, 2, true, 2},      // on none yet: the likely output's
      {{}, 0, true, 1},      // no output known at all
      {{3, 2}, 1, false, 1}, // a compositor that cannot scale buffers
  };
  for (const auto& c : cases) EXPECT_EQ(BufferScale(c.Entered, c.Likely, c.CompositorScales), c.Scale);
}

TEST(SurfaceScaleTest, APointerIsOverThePixelThatHoldsIt) {
  const struct {
    double X, Y;
    int Scale;
    TPoint Pixel;
  } cases[] = {{10.0, 20.0, 1, {10, 20}},   {10.5, 20.75, 2, {21, 41}}, {0.49, 0.99, 2, {0, 1}},
               {-0.25, -0.5, 2, {-1, -1}}, {959.99, 539.99, 2, {1919, 1079}}};
  for (const auto& c : cases) EXPECT_EQ(PixelAt(c.X, c.Y, c.Scale), c.Pixel) << c.X << "," << c.Y << " at " << c.Scale;
}

}  // namespace
