/*
 * Draws a surface's frames into two buffers in one shared mapping, so that one can be painted
 * while the compositor still reads the other. Resize must succeed before anything is drawn. From
 * then on FTurns says which buffer is next, what to paint in it and what to report as damage;
 * Present, Commit and a buffer's release all lead to ShowNext, which carries that out.
 */
#include "platform/wayland/WaylandShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "platform/wayland/OpaqueRegion.h"

TWaylandShmBuffers::TWaylandShmBuffers(wl_compositor* compositor, wl_shm* shm, wl_surface* surface,
                                       bool damageInBufferPixels, TPaint paint)
    : FShm(shm), FSurface(surface), FDamageInBufferPixels(damageInBufferPixels), FPaint(std::move(paint)) {
  // Every pixel is opaque: XRGB8888, drawn whole.
  SetWhollyOpaque(compositor, FSurface);
}

TWaylandShmBuffers::~TWaylandShmBuffers() { Drop(); }

void TWaylandShmBuffers::Drop() {
  for (TBuffer& buffer : FBuffers) {
    if (buffer.Buffer != nullptr) wl_buffer_destroy(buffer.Buffer);
    buffer = TBuffer{};
  }
  if (FMemory != nullptr) munmap(FMemory, FMemorySize);
  FMemory = nullptr;
  FMemorySize = 0;
  FWidth = 0;
  FHeight = 0;
}

bool TWaylandShmBuffers::Resize(int width, int height) {
  if (width == FWidth && height == FHeight && FMemory != nullptr) return true;
  // The old buffers go before the new size is checked, so a failed Resize leaves no memory:
  // Present then does nothing, and the next Resize tries again.
  Drop();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t size = stride * static_cast<std::size_t>(height);
  // Both buffers lie in one pool, whose size and offsets are int32, so each may take half of that
  // range. At 3840 by 2160 the stride is 15360, one buffer 33177600 bytes and the pool 66355200.
  if (width <= 0 || height <= 0 || size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 2)
    return false;
  // Memory of its own that the compositor maps too; its descriptor goes once the pool has it.
  const int fd = memfd_create("glimmerdust-frames", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(size * 2)) == 0)
    memory = mmap(nullptr, size * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(FShm, fd, static_cast<std::int32_t>(size * 2));
  close(fd);
  FMemory = memory;
  FMemorySize = size * 2;
  FWidth = width;
  FHeight = height;
  static const wl_buffer_listener Listener = {Released};
  for (int i = 0; i < 2; ++i) {
    TBuffer& buffer = FBuffers[i];
    buffer.Owner = this;
    buffer.Index = i;
    // Counted in pixels, while the pool's offset below is in bytes: at 100 by 50, size is 20000
    // and the second buffer starts at pixel 5000, byte 20000.
    buffer.Pixels = static_cast<std::uint32_t*>(memory) + static_cast<std::size_t>(i) * size / 4;
    buffer.Buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(static_cast<std::size_t>(i) * size), width,
                                              height, static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(buffer.Buffer, &Listener, &buffer);
  }
  // The buffers keep the memory: the pool is not needed any more.
  wl_shm_pool_destroy(pool);
  FTurns.Reset(width, height);
  return true;
}

void TWaylandShmBuffers::Present(const std::vector<TRect>& rects) {
  if (FMemory == nullptr) return;
  FTurns.Changed(rects);
  ShowNext();
}

void TWaylandShmBuffers::Commit() {
  // A frame's own commit also applies the surface's pending state; with no frame to show, that
  // state needs a bare commit.
  if (FMemory == nullptr || !ShowNext()) wl_surface_commit(FSurface);
}

bool TWaylandShmBuffers::ShowNext() {
  const std::optional<TBufferTurns::TTurn> turn = FTurns.Next();
  if (!turn) return false;
  const TBuffer& buffer = FBuffers[turn->Buffer];
  for (const TRect& area : turn->Paint) FPaint(buffer.Pixels, FWidth, area);
  wl_surface_attach(FSurface, buffer.Buffer, 0, 0);
  if (FDamageInBufferPixels) {
    for (const TRect& area : turn->Damage)
      wl_surface_damage_buffer(FSurface, area.Left, area.Top, area.Width(), area.Height());
  } else {
    // This older request takes surface coordinates, but the areas are in buffer pixels: the whole
    // surface is reported instead.
    wl_surface_damage(FSurface, 0, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
  }
  wl_surface_commit(FSurface);
  return true;
}

void TWaylandShmBuffers::Released(void* data, wl_buffer*) {
  const auto* buffer = static_cast<TBuffer*>(data);
  TWaylandShmBuffers* owner = buffer->Owner;
  // Marked free first, so that ShowNext can use this buffer.
  owner->FTurns.Released(buffer->Index);
  // Changes that found both buffers held need not wait for another frame.
  owner->ShowNext();
}
