#include "platform/wayland/WaylandSeat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include "platform/wayland/WaylandFormPeer.h"

namespace {

// Every keymap a compositor sends numbers the eight real modifiers first, in X11's order:
// Shift, Lock, Control, Mod1 (Alt), ...
constexpr std::uint32_t ShiftModifier = 1u << 0;
constexpr std::uint32_t ControlModifier = 1u << 2;
constexpr std::uint32_t AltModifier = 1u << 3;

// nullptr for a surface that is gone (libwayland passes none) or not a form's; a cover names
// its form.
TWaylandFormPeer* FormOf(wl_surface* surface) {
  return surface != nullptr ? static_cast<TWaylandFormPeer*>(wl_surface_get_user_data(surface)) : nullptr;
}

// The core's button and the shift-state bit it sets while held; false for any other button.
bool ButtonOf(std::uint32_t code, TMouseButton& button, TShiftState& held) {
  switch (code) {
    case BTN_LEFT: button = mbLeft; held = ssLeftBit; return true;
    case BTN_RIGHT: button = mbRight; held = ssRightBit; return true;
    case BTN_MIDDLE: button = mbMiddle; held = ssMiddleBit; return true;
    default: return false;
  }
}

}  // namespace

TWaylandSeat::TWaylandSeat(wl_seat* seat, std::uint32_t version, std::uint32_t name)
    : FSeat(seat), FVersion(version), FName(name) {
  // The seat's name comes only from version 2 on; it says nothing this backend uses.
  static const wl_seat_listener Listener = {Capabilities, [](void*, wl_seat*, const char*) {}};
  wl_seat_add_listener(FSeat, &Listener, this);
}

TWaylandSeat::~TWaylandSeat() {
  ReleaseKeyboard();
  ReleasePointer();
  if (FVersion >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(FSeat);
  else wl_seat_destroy(FSeat);
}

void TWaylandSeat::Forget(wl_surface* surface) {
  if (FKeyboardFocus == surface) FKeyboardFocus = nullptr;
  if (FPointerFocus == surface) FPointerFocus = nullptr;
}

void TWaylandSeat::Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  static_cast<TWaylandSeat*>(data)->SetCapabilities(capabilities);
}

// Devices come and go (a virtual keyboard lives as long as its program): so do ours.
void TWaylandSeat::SetCapabilities(std::uint32_t capabilities) {
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && FKeyboard == nullptr) {
    // repeat_info comes only from version 4 on, which is not bound: no key repeats here.
    static const wl_keyboard_listener Listener = {Keymap, KeyboardEnter, KeyboardLeave, Key, Modifiers, nullptr};
    FKeyboard = wl_seat_get_keyboard(FSeat);
    wl_keyboard_add_listener(FKeyboard, &Listener, this);
  } else if (!keyboard) {
    ReleaseKeyboard();
  }
  if (pointer && FPointer == nullptr) {
    // frame and the finer axis events come only from version 5 on, which is not bound.
    static const wl_pointer_listener Listener = {PointerEnter, PointerLeave, Motion, Button, Axis, nullptr,
                                                 nullptr,      nullptr,      nullptr, nullptr};
    FPointer = wl_seat_get_pointer(FSeat);
    wl_pointer_add_listener(FPointer, &Listener, this);
  } else if (!pointer) {
    ReleasePointer();
  }
}

void TWaylandSeat::ReleaseKeyboard() {
  if (FKeyboard == nullptr) return;
  if (FVersion >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(FKeyboard);
  else wl_keyboard_destroy(FKeyboard);
  FKeyboard = nullptr;
  FKeyboardFocus = nullptr;
  FModifiers = 0;
}

void TWaylandSeat::ReleasePointer() {
  if (FPointer == nullptr) return;
  if (FVersion >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(FPointer);
  else wl_pointer_destroy(FPointer);
  FPointer = nullptr;
  FPointerFocus = nullptr;
  FButtons = 0;
}

TShiftState TWaylandSeat::Shift() const {
  TShiftState shift = FButtons;
  if ((FModifiers & ShiftModifier) != 0) shift |= ssShift;
  if ((FModifiers & ControlModifier) != 0) shift |= ssCtrl;
  if ((FModifiers & AltModifier) != 0) shift |= ssAlt;
  return shift;
}

// Keys are reported without their names: no keymap is read.
void TWaylandSeat::Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); }

// The keys already held then were pressed elsewhere: they are no presses here.
void TWaylandSeat::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
  static_cast<TWaylandSeat*>(data)->FKeyboardFocus = surface;
}

void TWaylandSeat::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  static_cast<TWaylandSeat*>(data)->FKeyboardFocus = nullptr;
}

void TWaylandSeat::Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
  auto* seat = static_cast<TWaylandSeat*>(data);
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
  if (TWaylandFormPeer* form = FormOf(seat->FKeyboardFocus)) form->InputKey(seat->Shift());
}

void TWaylandSeat::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                             std::uint32_t locked, std::uint32_t) {
  static_cast<TWaylandSeat*>(data)->FModifiers = depressed | latched | locked;
}

// Entering is no motion. The pointer image is ours to set from here on: none.
void TWaylandSeat::PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                                wl_fixed_t x, wl_fixed_t y) {
  auto* seat = static_cast<TWaylandSeat*>(data);
  seat->FPointerFocus = surface;
  seat->FX = wl_fixed_to_double(x);
  seat->FY = wl_fixed_to_double(y);
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}

void TWaylandSeat::PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
  static_cast<TWaylandSeat*>(data)->FPointerFocus = nullptr;
}

void TWaylandSeat::Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* seat = static_cast<TWaylandSeat*>(data);
  seat->FX = wl_fixed_to_double(x);
  seat->FY = wl_fixed_to_double(y);
  if (TWaylandFormPeer* form = FormOf(seat->FPointerFocus))
    form->InputPointerMove(seat->FPointerFocus, seat->Shift(), seat->FX, seat->FY);
}

void TWaylandSeat::Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
                          std::uint32_t state) {
  auto* seat = static_cast<TWaylandSeat*>(data);
  TMouseButton button;
  TShiftState held;
  if (!ButtonOf(code, button, held)) return;  // side buttons are no clicks, as on X11
  if (state != WL_POINTER_BUTTON_STATE_PRESSED) {
    seat->FButtons &= ~held;
    return;
  }
  // As X11 reports a press: the buttons held before it.
  const TShiftState shift = seat->Shift();
  seat->FButtons |= held;
  if (TWaylandFormPeer* form = FormOf(seat->FPointerFocus))
    form->InputPointerDown(seat->FPointerFocus, button, shift, seat->FX, seat->FY);
}
