// Which of a screen's visuals the program draws on, and how its pixels are laid out.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The default visual when it is TrueColor, else the TrueColor visual of the likeliest depth
// (24, 32, 30, then the deepest); nullptr when there is none (an 8-bit colour-mapped screen
// alone).
const XVisualInfo* ChooseVisual(const XVisualInfo* visuals, int count, VisualID defaultVisual);

// Bits per pixel of display's images of depth; 0 when the server has no such depth.
int BitsPerPixel(Display* display, int depth);
