// A pointer of the test's own on a Wayland compositor's seat (the virtual pointer protocol),
// driven by commands on standard input, one a line. Each is answered with "ok" on standard
// output once the compositor has handled it, that is, once it has sent what it makes of it to
// the clients concerned. Ends at the end of its input.
//
//   move X Y       the pointer to X,Y of the output (WIDTH x HEIGHT, 1920x1080 unless told)
//   click BUTTON   a press and a release of left, right or middle
//   wheel          one turn of the wheel
//
// Usage: wayland-pointer [WIDTH HEIGHT]
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-pointer-client-protocol.h"

namespace {

zwlr_virtual_pointer_manager_v1* Manager = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

std::uint32_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

bool ButtonCode(const std::string& name, std::uint32_t& code) {
  if (name == "left") code = BTN_LEFT;
  else if (name == "right") code = BTN_RIGHT;
  else if (name == "middle") code = BTN_MIDDLE;
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t width = argc > 2 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 1920;
  const std::uint32_t height = argc > 2 ? static_cast<std::uint32_t>(std::atoi(argv[2])) : 1080;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland-pointer: no compositor\n");
    return 1;
  }
  static const wl_registry_listener Listener = {Global, GlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &Listener, nullptr);
  wl_display_roundtrip(display);
  if (Manager == nullptr) {
    std::fprintf(stderr, "wayland-pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(Manager, nullptr);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t button = 0;
    std::string name;
    if (command == "move" && (words >> x >> y)) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
    } else if (command == "click" && (words >> name) && ButtonCode(name, button)) {
      zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "wheel") {
      zwlr_virtual_pointer_v1_axis(pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15));
    } else {
      std::fprintf(stderr, "wayland-pointer: cannot do \"%s\"\n", line.c_str());
      return 1;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "wayland-pointer: lost the compositor\n");
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
