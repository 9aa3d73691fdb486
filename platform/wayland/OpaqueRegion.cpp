/*
 * Marks a surface opaque through a region that lives only for the call.
 */
#include "platform/wayland/OpaqueRegion.h"

#include <cstdint>
#include <limits>

void SetWhollyOpaque(wl_compositor* compositor, wl_surface* surface) {
  wl_region* opaque = wl_compositor_create_region(compositor);
  wl_region_add(opaque, 0, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
  wl_surface_set_opaque_region(surface, opaque);
  // Setting copied the region; it counts from the next commit.
  wl_region_destroy(opaque);
}
