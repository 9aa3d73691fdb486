// One glowing dot: position, velocity, colour, and how it paints itself into the bitmap.
#pragma once

#include <cstdint>

#include "engine/GlowFalloff.h"
#include "platform/ExtCtrls.h"
#include "platform/Types.h"

class TParticle {
 public:
  // The glow never gets smaller than this, however low the surface.
  static constexpr int MinGlowRadius = 5;

  // Draws with the given fall-off table (its system's), which must outlive it.
  TParticle(TImage* image, TGlowFalloff& falloff);

  // New random position, velocity and colour against the surface's current size.
  void Reset();
  TColor GetColor() const { return Color; }
  // Paints the glow where the particle is, then moves it; one that leaves the surface is re-placed.
  void Step(TColor color);

  // Paints the glow rows first ... last-1 only (clipped to the surface as well).
  void DrawGlowRows(TColor color, int first, int last) const;
  // Moves by one frame and re-places the particle when it ends outside 0...W / 0...H.
  void Move();
  // The glow radius for a surface of the given height.
  static int GlowRadius(int height) { return height / 100 < MinGlowRadius ? MinGlowRadius : height / 100; }

  std::int32_t X = 0;
  std::int32_t DX = 0;
  std::int32_t Y = 0;
  std::int32_t DY = 0;
  TColor Color = 0;
  TImage* Image;

 private:
  TGlowFalloff* Falloff;
  void DrawGlow(TColor color) const;
};
