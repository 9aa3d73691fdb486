// CoalesceDamage: the parts of a bitmap that changed, brought down to a bounded number of
// rectangles before a backend is told, so that showing a frame costs about the same whatever
// the number of dots that changed it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.h"

// At most this many rectangles come out of CoalesceDamage.
inline constexpr std::size_t MaxPresentRects = 256;

// Rectangles inside surface that cover every pixel of damage (clipped to surface): the
// rectangles as they are where they are few and apart; where many lie in one horizontal band
// of the surface, neighbours merged, the nearest first; the whole surface once the result
// would cover more than half of it.
std::vector<TRect> CoalesceDamage(const std::vector<TRect>& damage, const TRect& surface);
