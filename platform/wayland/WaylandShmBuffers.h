// Two shared-memory buffers that take turns on a surface (TBufferTurns), in XRGB8888: the
// bitmap's 0x00RRGGBB words as they are. Each frame is copied into the buffer whose turn it
// is, and the compositor hears of the frame's changed parts only. Changes that find both
// buffers held are shown as soon as the compositor gives one back. The surface is opaque, and
// says so, so that a compositor may skip whatever lies under it.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Types.h"
#include "platform/wayland/BufferTurns.h"

class TWaylandShmBuffers {
 public:
  // Writes area of the picture into the buffer's rows (stride words apart).
  using TPaint = std::function<void(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& area)>;

  // damageInBufferPixels: the compositor takes damage in buffer pixels (wl_surface version 4);
  // otherwise a frame damages the whole surface.
  TWaylandShmBuffers(wl_compositor* compositor, wl_shm* shm, wl_surface* surface, bool damageInBufferPixels,
                     TPaint paint);
  ~TWaylandShmBuffers();
  TWaylandShmBuffers(const TWaylandShmBuffers&) = delete;
  TWaylandShmBuffers& operator=(const TWaylandShmBuffers&) = delete;

  // Buffers of a new size, the whole picture to be shown in them; nothing changes when the size
  // is the same. False when the memory cannot be had: nothing is shown then.
  bool Resize(int width, int height);
  // These parts of the picture changed: they are shown now, where a buffer is free.
  void Present(const std::vector<TRect>& rects);
  // Commits the surface: with what waits to be shown where a buffer is free, else as it is.
  void Commit();

 private:
  struct TBuffer {
    TWaylandShmBuffers* Owner = nullptr;
    int Index = 0;
    wl_buffer* Buffer = nullptr;
    std::uint32_t* Pixels = nullptr;
  };

  void Drop();
  // Shows the next frame where a buffer is free; false when there is none to show.
  bool ShowNext();
  static void Released(void* data, wl_buffer*);

  wl_shm* const FShm;
  wl_surface* const FSurface;
  const bool FDamageInBufferPixels;
  const TPaint FPaint;
  int FWidth = 0;
  int FHeight = 0;
  void* FMemory = nullptr;
  std::size_t FMemorySize = 0;
  TBuffer FBuffers[2];
  TBufferTurns FTurns;
};
