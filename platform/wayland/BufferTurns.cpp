/*
 * Keeps three lists of changed rectangles: one per buffer and one for the compositor. Changed adds
 * to all three, while Next empties only the chosen buffer's and the compositor's, so the other
 * buffer's list grows until its own turn. Reset sets the surface that changes are clipped to, so
 * it comes first.
 */
#include "platform/wayland/BufferTurns.h"

#include <utility>

#include "platform/Damage.h"

void TBufferTurns::Reset(int width, int height) {
  FSurface = {0, 0, width, height};
  for (int buffer = 0; buffer < 2; ++buffer) {
    FHeld[buffer] = false;
    FStale[buffer].assign(1, FSurface);
  }
  FDamage.assign(1, FSurface);
  FLast = 0;
}

void TBufferTurns::Add(std::vector<TRect>& to, const std::vector<TRect>& rects, const TRect& surface) {
  const bool had = !to.empty();
  for (const TRect& rect : rects) {
    const TRect part = Intersect(rect, surface);
    if (!part.IsEmpty()) to.push_back(part);
  }
  // Changes that waited, and new ones, as few rectangles as any frame's.
  if (had && to.size() > 1) to = CoalesceDamage(std::move(to), surface);
}

void TBufferTurns::Changed(const std::vector<TRect>& rects) {
  for (std::vector<TRect>& stale : FStale) Add(stale, rects, FSurface);
  Add(FDamage, rects, FSurface);
}

std::optional<TBufferTurns::TTurn> TBufferTurns::Next() {
  if (FDamage.empty()) return std::nullopt;
  int buffer = FLast;
  if (FHeld[buffer]) buffer = 1 - buffer;
  // With both buffers held, this leaves before either list is taken, so the changes wait for a
  // call after Released.
  if (FHeld[buffer]) return std::nullopt;
  TTurn turn;
  turn.Buffer = buffer;
  turn.Paint = std::exchange(FStale[buffer], {});
  turn.Damage = std::exchange(FDamage, {});
  FHeld[buffer] = true;
  FLast = buffer;
  return turn;
}

void TBufferTurns::Released(int buffer) { FHeld[buffer] = false; }
