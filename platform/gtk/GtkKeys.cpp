#include "platform/gtk/GtkKeys.h"

Word VirtualKeyOf(const GdkEventKey& event) {
  // Windows names the key, not the character: look the key up without modifiers.
  guint plain = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  if (keymap != nullptr &&
      gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, static_cast<GdkModifierType>(0),
                                          event.group, &plain, nullptr, nullptr, nullptr)) {
    const Word key = KeysymToVirtualKey(plain);
    if (key != VK_UnknownKey) return key;
  }
  return KeysymToVirtualKey(event.keyval);
}
