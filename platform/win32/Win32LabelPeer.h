// The label: the system's own static text.
#pragma once

#include "platform/StdCtrls.h"
#include "platform/win32/Win32Peer.h"

// STATIC text on the parent's background.
class TWin32LabelPeer : public TWin32Peer {
 public:
  explicit TWin32LabelPeer(TLabel& label);
};
