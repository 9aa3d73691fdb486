/*
 * Picks a visual to draw on and looks up how many bits its pixels take in images.
 */
#include "platform/x11/X11Visual.h"

namespace {

// Lower is likelier to be what the server draws fastest and shows best.
int DepthRank(int depth) {
  switch (depth) {
    case 24: return 0;
    case 32: return 1;
    case 30: return 2;
    // Deeper ranks better: 16 gives 84, 15 gives 85, both behind the three depths above.
    default: return 100 - depth;
  }
}

}  // namespace

const XVisualInfo* ChooseVisual(const XVisualInfo* visuals, int count, VisualID defaultVisual) {
  const XVisualInfo* chosen = nullptr;
  for (int i = 0; i < count; ++i) {
    const XVisualInfo& visual = visuals[i];
    if (visual.c_class != TrueColor) continue;
    if (visual.visualid == defaultVisual) return &visual;
    // The strict comparison keeps the first of several visuals of equal rank.
    if (chosen == nullptr || DepthRank(visual.depth) < DepthRank(chosen->depth)) chosen = &visual;
  }
  return chosen;
}

// Asks the server because depth is not storage size: pixels of depth 24 commonly take 32 bits.
int BitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}
