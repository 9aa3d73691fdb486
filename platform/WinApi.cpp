/*
 * Maps Windows-named calls onto the current backend, and the two text calls onto flags of the
 * canvas that HDC points to. TCanvas::TextOut hands those flags to the backend, so they must be
 * set before the text is drawn.
 */
#include "platform/WinApi.h"

#include "platform/Application.h"
#include "platform/Backend.h"

namespace WinApi {

BOOL SystemParametersInfoW(UINT action, UINT param, void*, UINT) {
  if (action != SPI_SETSCREENSAVERRUNNING) return FALSE;
  Backend().SetScreenSaverRunning(param != 0);
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  // Other windows are ignored, yet the result is still TRUE.
  if (window == Application->Handle()) Backend().ShowApplicationWindow(command != SW_HIDE);
  return TRUE;
}

HWND GetForegroundWindow() { return Backend().GetForegroundWindow(); }

BOOL EnableWindow(HWND window, BOOL enable) {
  Backend().EnableWindow(window, enable != FALSE);
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
  Backend().SetForegroundWindow(window);
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  TRect area;
  if (!Backend().GetWindowRect(window, area)) return FALSE;
  *rect = {area.Left, area.Top, area.Right, area.Bottom};
  return TRUE;
}

int SetBkMode(HDC dc, int mode) {
  const int previous = dc->TransparentText ? TRANSPARENT : OPAQUE;
  dc->TransparentText = mode == TRANSPARENT;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  const UINT previous = dc->CenteredText ? TA_CENTER : TA_LEFT;
  // TA_CENTER spans two bits and both must be set: an align of 2 stays left.
  dc->CenteredText = (align & TA_CENTER) == TA_CENTER;
  return previous;
}

}  // namespace WinApi
