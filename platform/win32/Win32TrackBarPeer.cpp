/*
 * Shows a track bar with the system control and keeps the two sides in step: ApplyState pushes
 * ticks, range, page and position to the window, and HandleNotification reads the position back
 * after a scroll and passes it to InputScroll.
 */
#include "platform/win32/Win32TrackBarPeer.h"
#include "platform/os/WinHeaders.h"

namespace {

DWORD TickStyle(TTickMark marks) {
  switch (marks) {
    case tmBoth:
      return TBS_BOTH;
    case tmTopLeft:
      return TBS_TOP;
    case tmBottomRight:
      break;
  }
  return TBS_BOTTOM;
}

constexpr DWORD TickStyles = TBS_BOTH | TBS_TOP | TBS_BOTTOM;

}  // namespace

TWin32TrackBarPeer::TWin32TrackBarPeer(TTrackBar& trackBar) : TWin32Peer(trackBar), FTrackBar(trackBar) {
  CreateChild(TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TickStyle(trackBar.TickMarks()));
  ApplyState();
}

void TWin32TrackBarPeer::ApplyState() {
  if (Window() == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  // TBS_BOTTOM is 0: going from tmBoth to tmBottomRight, only clearing the old bits first removes
  // TBS_BOTH.
  const LONG_PTR wanted = (style & ~static_cast<LONG_PTR>(TickStyles)) | TickStyle(FTrackBar.TickMarks());
  if (wanted != style) SetWindowLongPtrW(Window(), GWL_STYLE, wanted);
  // The range goes before the position, because the control clamps a position to it; of these
  // messages only TBM_SETPOS asks for a redraw.
  SendMessageW(Window(), TBM_SETRANGEMIN, FALSE, FTrackBar.Min());
  SendMessageW(Window(), TBM_SETRANGEMAX, FALSE, FTrackBar.Max());
  SendMessageW(Window(), TBM_SETPAGESIZE, 0, FTrackBar.PageSize());
  SendMessageW(Window(), TBM_SETTICFREQ, static_cast<WPARAM>(FTrackBar.Frequency()), 0);
  SendMessageW(Window(), TBM_SETPOS, TRUE, FTrackBar.Position());
}

bool TWin32TrackBarPeer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                            std::intptr_t& result) {
  // wParam carries a position only for thumb movements, so the control itself is asked.
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    // Every notification counts: each step, each position of a drag, and its end.
    FTrackBar.InputScroll(static_cast<int>(SendMessageW(Window(), TBM_GETPOS, 0, 0)));
    result = 0;
    return true;
  }
  return TWin32Peer::HandleNotification(message, wParam, lParam, result);
}
