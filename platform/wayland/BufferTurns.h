// Which of two buffers shows the next frame, and what must be painted into it first: a buffer
// the compositor holds is never touched, and the one chosen gets everything that changed since
// it was last shown, so that every frame it shows is the whole picture as it is. The
// compositor is told of the changes since the frame it shows now; while it holds both buffers
// they wait. Knows nothing of Wayland: TWaylandShmBuffers does the painting and the telling.
#pragma once

#include <optional>
#include <vector>

#include "platform/Types.h"

class TBufferTurns {
 public:
  struct TTurn {
    int Buffer = 0;
    // What to paint into the buffer before it is shown.
    std::vector<TRect> Paint;
    // What the compositor is to take as changed.
    std::vector<TRect> Damage;
  };

  // Two new buffers of a surface width x height, neither held: the whole picture is to be
  // painted into each, and shown.
  void Reset(int width, int height);
  // These parts of the picture changed (clipped to the surface).
  void Changed(const std::vector<TRect>& rects);
  // The next frame, in a buffer the compositor then holds until it is Released; nothing when
  // nothing changed, or while the compositor holds both.
  std::optional<TTurn> Next();
  void Released(int buffer);

 private:
  static void Add(std::vector<TRect>& to, const std::vector<TRect>& rects, const TRect& surface);

  TRect FSurface;
  bool FHeld[2] = {false, false};
  // Changed since each buffer was last shown.
  std::vector<TRect> FStale[2];
  // The changes the compositor has not been told of.
  std::vector<TRect> FDamage;
  // The buffer shown last, reused first: it lacks only what changed since.
  int FLast = 0;
};
