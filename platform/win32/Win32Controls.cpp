// The check box, the track bar and the label: the system's own controls.
#include "platform/win32/Win32Controls.h"
#include "platform/os/WinHeaders.h"

TWin32CheckBoxPeer::TWin32CheckBoxPeer(TCheckBox& checkBox) : TWin32Peer(checkBox), FCheckBox(checkBox) {
  // With BS_AUTOCHECKBOX the control would flip the tick itself on a click, beside the core's own
  // state.
  CreateChild(WC_BUTTONW, BS_CHECKBOX);
  ApplyState();
}

void TWin32CheckBoxPeer::ApplyState() {
  // Setting the state sends no notification, so nothing comes back as input.
  if (Window() != nullptr) SendMessageW(Window(), BM_SETCHECK, FCheckBox.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32CheckBoxPeer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                            std::intptr_t& result) {
  // The tick is not touched here; only the core hears of the click.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    FCheckBox.InputClick();
    result = 0;
    return true;
  }
  return TWin32Peer::HandleNotification(message, wParam, lParam, result);
}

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
  // tmBottomRight and any value outside the enumeration end here.
  return TBS_BOTTOM;
}

constexpr DWORD TickStyles = TBS_BOTH | TBS_TOP | TBS_BOTTOM;

}  // namespace

TWin32TrackBarPeer::TWin32TrackBarPeer(TTrackBar& trackBar) : TWin32Peer(trackBar), FTrackBar(trackBar) {
  // TBS_AUTOTICKS is needed for the tick frequency set in ApplyState to have an effect.
  CreateChild(TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TickStyle(trackBar.TickMarks()));
  ApplyState();
}

void TWin32TrackBarPeer::ApplyState() {
  if (Window() == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  // The old tick bits are cleared first: going from tmBoth to tmTopLeft would otherwise leave
  // TBS_BOTH set beside TBS_TOP.
  const LONG_PTR wanted = (style & ~static_cast<LONG_PTR>(TickStyles)) | TickStyle(FTrackBar.TickMarks());
  if (wanted != style) SetWindowLongPtrW(Window(), GWL_STYLE, wanted);
  // The range goes before the position, which the control clamps to its range: with 0 to 100 still
  // in force, a position of 150 would end up at 100. Only the last message asks for a redraw.
  SendMessageW(Window(), TBM_SETRANGEMIN, FALSE, FTrackBar.Min());
  SendMessageW(Window(), TBM_SETRANGEMAX, FALSE, FTrackBar.Max());
  SendMessageW(Window(), TBM_SETPAGESIZE, 0, FTrackBar.PageSize());
  SendMessageW(Window(), TBM_SETTICFREQ, static_cast<WPARAM>(FTrackBar.Frequency()), 0);
  SendMessageW(Window(), TBM_SETPOS, TRUE, FTrackBar.Position());
}

bool TWin32TrackBarPeer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                            std::intptr_t& result) {
  // The position is asked of the control, because wParam carries one for the thumb codes only, and
  // in 16 bits.
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    // Every notification counts: each step, each position of a drag, and its end.
    FTrackBar.InputScroll(static_cast<int>(SendMessageW(Window(), TBM_GETPOS, 0, 0)));
    result = 0;
    return true;
  }
  return TWin32Peer::HandleNotification(message, wParam, lParam, result);
}

// SS_LEFT wraps the text at the window's width.
TWin32LabelPeer::TWin32LabelPeer(TLabel& label) : TWin32Peer(label) { CreateChild(WC_STATICW, SS_LEFT); }
