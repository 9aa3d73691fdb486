#include "platform/wayland/WaylandCover.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "platform/wayland/OpaqueRegion.h"

namespace {

// A cover says nothing of the outputs it is on: it is the same everywhere.
void Entered(void*, wl_surface*, wl_output*) {}
const wl_surface_listener SurfaceListener = {Entered, Entered};

}  // namespace

TWaylandCover::TWaylandCover(const TWaylandConnection& connection, wl_output* output, std::uint32_t pixel, void* form)
    : FConnection(connection), FOutput(output), FPixel(pixel) {
  FSurface = wl_compositor_create_surface(connection.Compositor());
  wl_surface_add_listener(FSurface, &SurfaceListener, form);
  // One colour, XRGB8888: nothing shows through.
  SetWhollyOpaque(connection.Compositor(), FSurface);
  TWaylandShellSurface::TEvents events;
  events.Configure = [this](int width, int height) { Configure(width, height); };
  // Closing the form is the form's business, over its own surface.
  events.CloseRequest = [] {};
  // Its output is going: the cover goes with it (TWaylandFormPeer::UpdateCovers).
  events.Closed = [] {};
  FShell = std::make_unique<TWaylandShellSurface>(connection, FSurface,
                                                  TWaylandShellSurface::TPlace{true, output, false}, 1, 1,
                                                  "Glimmerdust", std::move(events));
}

TWaylandCover::~TWaylandCover() {
  FConnection.ForgetSurface(FSurface);
  FShell.reset();
  DropBuffer();
  wl_surface_destroy(FSurface);
}

void TWaylandCover::DropBuffer() {
  if (FBuffer != nullptr) wl_buffer_destroy(FBuffer);
  FBuffer = nullptr;
}

// One buffer of the output's size in surface coordinates, which the compositor scales as it
// likes: a plain colour loses nothing by it. Black (the saver's colour) is memory nobody ever
// writes, so the pages stay the system's zero page.
void TWaylandCover::Configure(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (FBuffer == nullptr || width != FWidth || height != FHeight) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
    const int fd = memfd_create("glimmerdust-cover", MFD_CLOEXEC);
    if (fd < 0) return;
    bool filled = ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (filled && FPixel != 0) {
      void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      filled = memory != MAP_FAILED;
      if (filled) {
        std::fill_n(static_cast<std::uint32_t*>(memory), size / 4, FPixel);
        munmap(memory, size);
      }
    }
    if (!filled) {
      close(fd);
      return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(FConnection.Shm(), fd, static_cast<std::int32_t>(size));
    close(fd);
    DropBuffer();
    FBuffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    FWidth = width;
    FHeight = height;
  }
  wl_surface_attach(FSurface, FBuffer, 0, 0);
  wl_surface_damage(FSurface, 0, 0, FWidth, FHeight);
  wl_surface_commit(FSurface);
}
