// The saver's surface activated with the token its starter handed it (XDG_ACTIVATION_TOKEN,
// xdg_activation_v1): a compositor that keeps the keyboard from windows that no input of the
// user opened (GNOME's) gives it to one that shows such a token.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

struct xdg_activation_v1;

class TWaylandActivation {
 public:
  // Takes the token from the environment: it serves this program once, and no program it starts.
  TWaylandActivation();
  ~TWaylandActivation();
  TWaylandActivation(const TWaylandActivation&) = delete;
  TWaylandActivation& operator=(const TWaylandActivation&) = delete;

  // A global the compositor announces: bound when it is xdg_activation_v1 and a token waits.
  void Bind(wl_registry* registry, std::uint32_t name, const char* interface);
  // A surface shows for the first time: the first one is activated with the token.
  void Activate(wl_surface* surface);

 private:
  std::string FToken;
  xdg_activation_v1* FActivation = nullptr;
};
