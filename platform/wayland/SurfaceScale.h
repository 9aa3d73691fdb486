// The arithmetic between a surface's coordinates and its buffer's pixels at an integer output
// scale, free of Wayland so that it can be tested on its own: a form's pixels are its buffer's.
#pragma once

#include <vector>

#include "platform/Types.h"

// Surface coordinates for a side of pixels at scale, rounded up; a side of no pixels counts as
// one, since a surface cannot be empty.
int SurfaceLength(int pixels, int scale);

// The buffer scale for a surface on outputs of these scales: the finest, so that it is sharp on
// each. On none yet, likely stands in (the scale of the output it will probably go to; 0: none
// known). 1 where the compositor cannot scale buffers.
int BufferScale(const std::vector<int>& entered, int likely, bool compositorScales);

// The buffer pixel under a pointer at x, y in surface coordinates.
TPoint PixelAt(double x, double y, int scale);
