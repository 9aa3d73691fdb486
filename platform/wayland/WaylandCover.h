// What a form that covers the screen shows on an output other than its own: a surface in the
// form's colour over everything there (TWaylandShellSurface, pinned to that output, without
// the keyboard), so that no monitor goes on showing the desktop. In the user's eyes it is part
// of the form: its surface names the form's peer as its user data, and the seats report input
// over it to the form (TWaylandFormPeer::InputPointer…).
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandShellSurface.h"

class TWaylandCover {
 public:
  // form: the form peer the seats report input over the cover to; pixel: 0x00RRGGBB.
  TWaylandCover(const TWaylandConnection& connection, wl_output* output, std::uint32_t pixel, void* form);
  ~TWaylandCover();
  TWaylandCover(const TWaylandCover&) = delete;
  TWaylandCover& operator=(const TWaylandCover&) = delete;

  wl_output* Output() const { return FOutput; }

 private:
  void Configure(int width, int height);
  void DropBuffer();

  const TWaylandConnection& FConnection;
  wl_output* const FOutput;
  const std::uint32_t FPixel;
  wl_surface* FSurface = nullptr;
  std::unique_ptr<TWaylandShellSurface> FShell;
  wl_buffer* FBuffer = nullptr;
  int FWidth = 0;
  int FHeight = 0;
};
