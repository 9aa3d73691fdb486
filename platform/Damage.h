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
// rectangles as they are where they are few and far apart; neighbours in a horizontal band of
// the surface merged, the nearest first, where that saves a rectangle for little more area or
// where the band holds many; the whole surface where the pieces would cost half as much.
std::vector<TRect> CoalesceDamage(std::vector<TRect> damage, const TRect& surface);
