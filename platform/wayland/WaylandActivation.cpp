/*
 * Spends one startup token on one surface. The constructor takes the token, Bind must then meet
 * the matching global, and the next Activate uses the token up. An Activate before the binding
 * does nothing and keeps the token.
 */
#include "platform/wayland/WaylandActivation.h"

#include <cstdlib>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

TWaylandActivation::TWaylandActivation() {
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN")) FToken = token;
  unsetenv("XDG_ACTIVATION_TOKEN");
}

TWaylandActivation::~TWaylandActivation() {
  if (FActivation != nullptr) xdg_activation_v1_destroy(FActivation);
}

void TWaylandActivation::Bind(wl_registry* registry, std::uint32_t name, const char* interface) {
  if (FToken.empty() || FActivation != nullptr || std::strcmp(interface, xdg_activation_v1_interface.name) != 0) return;
  FActivation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void TWaylandActivation::Activate(wl_surface* surface) {
  if (FActivation == nullptr || FToken.empty()) return;
  xdg_activation_v1_activate(FActivation, FToken.c_str(), surface);
  // Emptied, the token makes later Bind and Activate calls return at once.
  FToken.clear();
}
