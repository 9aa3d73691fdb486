/*
 * Mirrors a core check box in a system BUTTON: a click goes to the core through InputClick, and
 * ApplyState sets the tick from Checked().
 */
#include "platform/win32/Win32CheckBoxPeer.h"
#include "platform/os/WinHeaders.h"

TWin32CheckBoxPeer::TWin32CheckBoxPeer(TCheckBox& checkBox) : TWin32Peer(checkBox), FCheckBox(checkBox) {
  // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not flip its own tick on a click.
  CreateChild(WC_BUTTONW, BS_CHECKBOX);
  ApplyState();
}

void TWin32CheckBoxPeer::ApplyState() {
  // Setting the state sends no notification, so nothing comes back as input.
  if (Window() != nullptr) SendMessageW(Window(), BM_SETCHECK, FCheckBox.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32CheckBoxPeer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                            std::intptr_t& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    FCheckBox.InputClick();
    result = 0;
    return true;
  }
  return TWin32Peer::HandleNotification(message, wParam, lParam, result);
}
