// The push button with a glyph and the flat speed button.
#include "platform/win32/Win32ButtonPeers.h"
#include "platform/win32/Win32Glyphs.h"
#include "platform/os/WinHeaders.h"

// The window has to exist before ApplyState, which does nothing without one.
TWin32BitBtnPeer::TWin32BitBtnPeer(TBitBtn& button) : TWin32Peer(button), FButton(button) {
  CreateChild(WC_BUTTONW, button.Active() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  ApplyState();
}

void TWin32BitBtnPeer::ApplyState() {
  if (Window() == nullptr) return;
  // BM_SETSTYLE switches the default frame on the living window; TRUE redraws it at once.
  SendMessageW(Window(), BM_SETSTYLE, FButton.Active() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  SendMessageW(Window(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(StandardGlyph(FButton.Kind())));
}

bool TWin32BitBtnPeer::HandleNotification(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                          std::intptr_t& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    FButton.InputClick();
    result = 0;
    return true;
  }
  return TWin32Peer::HandleNotification(message, wParam, lParam, result);
}

TWin32SpeedButtonPeer::TWin32SpeedButtonPeer(TSpeedButton& button) : TWin32PaintedPeer(button), FButton(button) {
  CreateChild(SpeedButtonClass, 0);
}

void TWin32SpeedButtonPeer::ApplyState() {
  if (Window() != nullptr) InvalidateRect(Window(), nullptr, TRUE);
}

void TWin32SpeedButtonPeer::SetLook(bool hot, bool pressed) {
  // WM_MOUSEMOVE comes with every motion; without this test each one would repaint the button.
  if (hot == FHot && pressed == FPressed) return;
  FHot = hot;
  FPressed = pressed;
  InvalidateRect(Window(), nullptr, TRUE);
}

void TWin32SpeedButtonPeer::Paint(HDC dc, const RECT&) {
  RECT client;
  GetClientRect(Window(), &client);
  // Flat: what it sits on shows through; the frame appears under the pointer.
  EraseBackground(dc);
  // Drawn after the background, which would wipe it out. Pressed wins over hot; a flat button that
  // is neither gets no edge, while one that is not flat keeps its raised edge.
  if (FPressed) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  else if (FHot || !FButton.Flat()) DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
  PaintCaption(dc, client);
}

bool TWin32SpeedButtonPeer::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                          std::intptr_t& result) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!FHot) {
        // Windows sends one WM_MOUSELEAVE per request, so it is asked for anew each time the
        // pointer comes in.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Window(), 0};
        TrackMouseEvent(&track);
      }
      SetLook(true, FPressed);
      return true;
    case WM_MOUSELEAVE:
      SetLook(false, FPressed);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // With the capture the release arrives here even when the pointer has left the button.
      SetCapture(Window());
      SetLook(FHot, true);
      return true;
    case WM_LBUTTONUP: {
      // Taken before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that case clears
      // FPressed, and the click would be lost.
      const bool wasPressed = FPressed;
      ReleaseCapture();
      SetLook(FHot, false);
      RECT client;
      GetClientRect(Window(), &client);
      // Signed, as captured positions can lie left of or above the window: 0xFFFB is -5, not
      // 65531.
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // A release outside the button cancels the click. The click is reported last, when capture
      // and look are already back to normal.
      if (wasPressed && PtInRect(&client, at)) FButton.InputClick();
      return true;
    }
    case WM_CAPTURECHANGED:
      // The capture can also be taken away, by another window for instance: the button comes up
      // without a click.
      SetLook(FHot, false);
      return true;
    default:
      return TWin32PaintedPeer::HandleMessage(message, wParam, lParam, result);
  }
}
