// The track bar: the system's own.
#pragma once

#include "platform/ComCtrls.h"
#include "platform/win32/Win32Peer.h"

// TRACKBAR_CLASS: every scroll notification, the end of a drag included, goes to the core.
class TWin32TrackBarPeer : public TWin32Peer {
 public:
  explicit TWin32TrackBarPeer(TTrackBar& trackBar);
  bool HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) override;

 protected:
  void ApplyState() override;

 private:
  TTrackBar& FTrackBar;
};
