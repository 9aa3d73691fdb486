// ClipOfDamage: the parts of a bitmap that changed, as the clip a window system copies them
// through in one go: a banded region of a bounded number of rectangles, priced by what a copy
// through a clip costs (each rectangle, each of its rows, each pixel) rather than by requests.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.h"

// At most this many rectangles come out of ClipOfDamage, unless it is told fewer.
inline constexpr std::size_t MaxClipRects = 4096;

// Rectangles inside surface that cover every pixel of damage (clipped to surface), in
// YX-banded order (IsYXBanded): the union of the damage, cut into bands of rows, where bands
// and the gaps within them are joined wherever that costs less to show than a rectangle more,
// the bands made higher while the rectangles are more than maxRects; the whole surface where
// that costs no more than the pieces.
std::vector<TRect> ClipOfDamage(std::vector<TRect> damage, const TRect& surface, std::size_t maxRects = MaxClipRects);

// True when rects are bands of rows, top to bottom without overlapping, each band's
// rectangles sharing its top and bottom and going left to right with a gap between each two:
// the order an X server takes a clip in without sorting it (YXBanded).
bool IsYXBanded(const std::vector<TRect>& rects);
// True when rect (not empty) may follow before in such a list.
bool FollowsInYXBands(const TRect& before, const TRect& rect);
