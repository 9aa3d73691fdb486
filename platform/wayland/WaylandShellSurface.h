// The role that makes a surface a window the compositor shows. A surface that covers an output
// is a layer surface over everything where the compositor offers the layer shell (the overlay
// layer, anchored to every edge, ignoring the room others keep, with the keyboard to itself
// where it takes it), else a full-screen xdg toplevel; any other is an xdg toplevel, or a
// layer surface of its size. The compositor sizes it (configure), which is acknowledged here
// before the owner hears of it.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <string>

#include "platform/wayland/WaylandConnection.h"

struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

class TWaylandShellSurface {
 public:
  struct TEvents {
    // The size the surface is to have, in surface coordinates; 0 leaves that side to the client.
    std::function<void(int width, int height)> Configure;
    // The user asks to close the window.
    std::function<void()> CloseRequest;
    // The compositor will not show the surface again (its output went).
    std::function<void()> Closed;
  };

  // Where a surface goes, and what it takes.
  struct TPlace {
    // All of an output, over everything.
    bool CoversOutput = false;
    // nullptr: the output the compositor chooses.
    wl_output* Output = nullptr;
    bool TakesKeyboard = true;
  };

  // Gives surface its role and commits it without a buffer: the first configure follows.
  // width and height: the size wanted (surface coordinates) where the compositor leaves it to us.
  TWaylandShellSurface(const TWaylandConnection& connection, wl_surface* surface, const TPlace& place, int width,
                       int height, const std::string& title, TEvents events);
  ~TWaylandShellSurface();
  TWaylandShellSurface(const TWaylandShellSurface&) = delete;
  TWaylandShellSurface& operator=(const TWaylandShellSurface&) = delete;

  void SetTitle(const std::string& title);

 private:
  static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                             std::uint32_t height);
  static void LayerClosed(void* data, zwlr_layer_surface_v1*);
  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*);
  static void ToplevelClose(void* data, xdg_toplevel*);
  static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);

  const TEvents FEvents;
  zwlr_layer_surface_v1* FLayer = nullptr;
  xdg_surface* FXdgSurface = nullptr;
  xdg_toplevel* FToplevel = nullptr;
  // The toplevel's size from its configure, which its surface's configure completes.
  int FWidth = 0;
  int FHeight = 0;
};
