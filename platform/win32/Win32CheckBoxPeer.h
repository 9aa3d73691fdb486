// The check box: the system's own.
#pragma once

#include "platform/StdCtrls.h"
#include "platform/win32/Win32Peer.h"

// BUTTON with BS_CHECKBOX: the core owns the state; a click asks the core to toggle it.
class TWin32CheckBoxPeer : public TWin32Peer {
 public:
  explicit TWin32CheckBoxPeer(TCheckBox& checkBox);
  bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) override;

 protected:
  void ApplyState() override;

 private:
  TCheckBox& FCheckBox;
};
