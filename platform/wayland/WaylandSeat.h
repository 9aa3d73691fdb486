// One seat's keyboard and pointer, reported to the form whose surface has their focus: every
// key press (a key with no virtual-key code: no keymap is read, and the keys held when the
// focus comes are no presses), the left, right and middle buttons' presses, and each motion
// (entering a surface is none). The wheel is no click, as on X11. The pointer is hidden over
// every surface of ours.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "platform/Controls.h"

class TWaylandSeat {
 public:
  // seat: bound at version (3 at most, when the keyboard and pointer can be released).
  TWaylandSeat(wl_seat* seat, std::uint32_t version, std::uint32_t name);
  ~TWaylandSeat();
  TWaylandSeat(const TWaylandSeat&) = delete;
  TWaylandSeat& operator=(const TWaylandSeat&) = delete;

  // The global's name, by which the compositor removes it.
  std::uint32_t Name() const { return FName; }
  // The surface goes: nothing is reported to it any more.
  void Forget(wl_surface* surface);

 private:
  void SetCapabilities(std::uint32_t capabilities);
  void ReleaseKeyboard();
  void ReleasePointer();
  TShiftState Shift() const;

  static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities);
  static void Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t);
  static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*);
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state);
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                        std::uint32_t locked, std::uint32_t);
  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                           wl_fixed_t y);
  static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*);
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state);
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}

  wl_seat* const FSeat;
  const std::uint32_t FVersion;
  const std::uint32_t FName;
  wl_keyboard* FKeyboard = nullptr;
  wl_pointer* FPointer = nullptr;
  wl_surface* FKeyboardFocus = nullptr;
  wl_surface* FPointerFocus = nullptr;
  // The modifiers in effect, as the compositor's keymap numbers them.
  std::uint32_t FModifiers = 0;
  TShiftState FButtons = 0;
  double FX = 0;
  double FY = 0;
};
