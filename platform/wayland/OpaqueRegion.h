// Telling the compositor a surface hides whatever lies under it, so that it may skip drawing that.
#pragma once

#include <wayland-client.h>

// The whole surface, whatever its size: the compositor keeps only what lies on the surface.
void SetWhollyOpaque(wl_compositor* compositor, wl_surface* surface);
