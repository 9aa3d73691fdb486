// A full-screen window of one colour on a Wayland compositor (an xdg toplevel), for the tests
// of what the saver covers; with --inhibit-idle it also keeps the session from going idle while
// it shows (zwp_idle_inhibit_manager_v1), as a video player does. Runs until it is killed.
//
// Usage: wayland-fullscreen-window [RRGGBB] [--inhibit-idle]
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Connects to the compositor, binds the globals it needs, and gives one surface the toplevel role.
// From then on events drive everything: the toplevel's configure stores a size, and the surface
// configure that follows paints a buffer of that size and commits it. The callbacks get no user
// data, so they share these variables, which must be set before the first configure is dispatched.
wl_compositor* Compositor = nullptr;
wl_shm* Shm = nullptr;
xdg_wm_base* WmBase = nullptr;
zwp_idle_inhibit_manager_v1* IdleInhibitManager = nullptr;
wl_surface* Surface = nullptr;
std::uint32_t Color = 0x00FF00;
int Width = 0;
int Height = 0;

// Runs once per announced global. An interface that is not announced leaves its pointer null,
// which main checks. Binding at version 1 keeps events added in later versions from being sent.
void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    Compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    WmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
    IdleInhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

// A client that leaves pings unanswered may be treated as hung.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
  // A zero means the compositor leaves that dimension to the client, so a fallback is needed for
  // the buffer to have a size.
  Width = width > 0 ? width : 640;
  Height = height > 0 ? height : 480;
}

void Close(void*, xdg_toplevel*) { std::exit(0); }

// A buffer of the size the compositor gave, painted all over.
void SurfaceConfigure(void*, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  // Four bytes a pixel: 1920x1080 gives a stride of 7680 and a size of 8294400 bytes.
  const int stride = Width * 4;
  const int size = stride * Height;
  const int fd = memfd_create("wayland-fullscreen-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) std::exit(1);
  void* memory = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) std::exit(1);
  std::fill_n(static_cast<std::uint32_t*>(memory), Width * Height, Color);
  munmap(memory, static_cast<std::size_t>(size));
  wl_shm_pool* pool = wl_shm_create_pool(Shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
  // request was made, so both can go here.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(Surface, buffer, 0, 0);
  wl_surface_damage(Surface, 0, 0, Width, Height);
  wl_surface_commit(Surface);
}

}  // namespace

int main(int argc, char** argv) {
  bool inhibitIdle = false;
  for (int i = 1; i < argc; ++i) {
    // Any other argument is read as hexadecimal, the last one winning: FF8000 is red 255, green
    // 128, blue 0. Text that is not hexadecimal gives 0, black.
    if (std::strcmp(argv[i], "--inhibit-idle") == 0)
      inhibitIdle = true;
    else
      Color = static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 16));
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland-fullscreen-window: no compositor\n");
    return 1;
  }
  static const wl_registry_listener RegistryListener = {Global, GlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, nullptr);
  // Waits until the registry's announcements have been handled; before this the globals are still
  // null.
  wl_display_roundtrip(display);
  if (Compositor == nullptr || Shm == nullptr || WmBase == nullptr) {
    std::fprintf(stderr, "wayland-fullscreen-window: the compositor has no xdg shell\n");
    return 1;
  }
  static const xdg_wm_base_listener WmBaseListener = {Ping};
  xdg_wm_base_add_listener(WmBase, &WmBaseListener, nullptr);
  Surface = wl_compositor_create_surface(Compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(WmBase, Surface);
  static const xdg_surface_listener SurfaceListener = {SurfaceConfigure};
  xdg_surface_add_listener(surface, &SurfaceListener, nullptr);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  // The two null handlers are for events newer than the bound version 1.
  static const xdg_toplevel_listener ToplevelListener = {ToplevelConfigure, Close, nullptr, nullptr};
  xdg_toplevel_add_listener(toplevel, &ToplevelListener, nullptr);
  xdg_toplevel_set_title(toplevel, "wayland-fullscreen-window");
  // A null output lets the compositor choose the screen.
  xdg_toplevel_set_fullscreen(toplevel, nullptr);
  if (inhibitIdle) {
    if (IdleInhibitManager == nullptr) {
      std::fprintf(stderr, "wayland-fullscreen-window: the compositor has no idle inhibitors\n");
      return 1;
    }
    zwp_idle_inhibit_manager_v1_create_inhibitor(IdleInhibitManager, Surface);
  }
  // This first commit carries no buffer, as xdg-shell demands: it asks for the initial configure,
  // and only after that may a buffer be attached.
  wl_surface_commit(Surface);
  // Blocks for events and runs the callbacks; a negative result means the connection failed, which
  // ends the program.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
