// The program's icon on its X11 windows (_NET_WM_ICON), as window managers, task bars and
// switchers show it. The pictures are drawn when the program is built (tools/make-icon.cpp).
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

// For each size: the width, the height, then width x height 0xAARRGGBB pixels.
extern const std::uint32_t WindowIconData[];
extern const std::size_t WindowIconDataSize;

// Gives window the program's icon.
void SetWindowIcon(Display* display, Window window);
