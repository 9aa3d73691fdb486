/*
 * Gives a surface one of two roles and turns either protocol's events into the same owner
 * callbacks. The constructor picks the role, sets its state and commits; the callbacks run later,
 * when the compositor's events are dispatched. A layer surface gets its size in one event, a
 * toplevel in two: ToplevelConfigure keeps the size and SurfaceConfigure passes it on. Closed
 * comes only from a layer surface, CloseRequest only from a toplevel.
 */
#include "platform/wayland/WaylandShellSurface.h"

#include <algorithm>

#include "layer-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"

TWaylandShellSurface::TWaylandShellSurface(const TWaylandConnection& connection, wl_surface* surface,
                                           const TPlace& place, int width, int height, const std::string& title,
                                           TEvents events)
    : FEvents(std::move(events)) {
  const bool coversScreen = place.CoversOutput;
  // Without a layer shell the other branch is taken whatever the place, and it needs WmBase: the
  // connection must offer at least one of the two.
  const bool layer = connection.LayerShell() != nullptr && (coversScreen || connection.WmBase() == nullptr);
  if (layer) {
    FLayer = zwlr_layer_shell_v1_get_layer_surface(connection.LayerShell(), surface, place.Output,
                                                   coversScreen ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY
                                                                : ZWLR_LAYER_SHELL_V1_LAYER_TOP,
                                                   "glimmerdust");
    // Static because libwayland keeps the pointer, not a copy, for as long as the object lives.
    static const zwlr_layer_surface_v1_listener Listener = {LayerConfigure, LayerClosed};
    zwlr_layer_surface_v1_add_listener(FLayer, &Listener, this);
    if (coversScreen) {
      // No size is set here: it stays 0 by 0, which the protocol allows only with opposite edges
      // anchored, and the compositor fills in both sides.
      zwlr_layer_surface_v1_set_anchor(FLayer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
      // Over panels and bars too: the room they keep for themselves is not kept from us.
      zwlr_layer_surface_v1_set_exclusive_zone(FLayer, -1);
    } else {
      // Not anchored, so a side of 0 would be a protocol error: a width of 0 is sent as 1.
      zwlr_layer_surface_v1_set_size(FLayer, static_cast<std::uint32_t>(std::max(width, 1)),
                                     static_cast<std::uint32_t>(std::max(height, 1)));
    }
    zwlr_layer_surface_v1_set_keyboard_interactivity(FLayer, place.TakesKeyboard
                                                                 ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                                                 : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  } else {
    FXdgSurface = xdg_wm_base_get_xdg_surface(connection.WmBase(), surface);
    static const xdg_surface_listener SurfaceListener = {SurfaceConfigure};
    xdg_surface_add_listener(FXdgSurface, &SurfaceListener, this);
    FToplevel = xdg_surface_get_toplevel(FXdgSurface);
    // configure_bounds and wm_capabilities come only from versions 4 and 5, which are not bound.
    static const xdg_toplevel_listener ToplevelListener = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};
    xdg_toplevel_add_listener(FToplevel, &ToplevelListener, this);
    xdg_toplevel_set_app_id(FToplevel, "glimmerdust");
    SetTitle(title);
    if (coversScreen) xdg_toplevel_set_fullscreen(FToplevel, place.Output);
  }
  // Last, so that the first configure answers the whole state set above. A buffer may be attached
  // only once that configure is acknowledged.
  wl_surface_commit(surface);
}

// The toplevel goes before the xdg_surface it was made from, as the protocol demands. The
// wl_surface is not destroyed here, and must outlive its role.
TWaylandShellSurface::~TWaylandShellSurface() {
  if (FLayer != nullptr) zwlr_layer_surface_v1_destroy(FLayer);
  if (FToplevel != nullptr) xdg_toplevel_destroy(FToplevel);
  if (FXdgSurface != nullptr) xdg_surface_destroy(FXdgSurface);
}

void TWaylandShellSurface::SetTitle(const std::string& title) {
  if (FToplevel != nullptr) xdg_toplevel_set_title(FToplevel, title.c_str());
}

void TWaylandShellSurface::LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                          std::uint32_t width, std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<TWaylandShellSurface*>(data)->FEvents.Configure(static_cast<int>(width), static_cast<int>(height));
}

void TWaylandShellSurface::LayerClosed(void* data, zwlr_layer_surface_v1*) {
  static_cast<TWaylandShellSurface*>(data)->FEvents.Closed();
}

void TWaylandShellSurface::ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                             wl_array*) {
  auto* shell = static_cast<TWaylandShellSurface*>(data);
  // Only kept: 1920 by 1080 reaches the owner when SurfaceConfigure follows with the serial to
  // acknowledge.
  shell->FWidth = width;
  shell->FHeight = height;
}

void TWaylandShellSurface::ToplevelClose(void* data, xdg_toplevel*) {
  static_cast<TWaylandShellSurface*>(data)->FEvents.CloseRequest();
}

void TWaylandShellSurface::SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto* shell = static_cast<TWaylandShellSurface*>(data);
  // Acknowledged first, since the owner may commit a frame of the new size from within Configure,
  // and that commit must come after the acknowledgement.
  xdg_surface_ack_configure(surface, serial);
  shell->FEvents.Configure(shell->FWidth, shell->FHeight);
}
