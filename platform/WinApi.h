// The Windows calls the shell makes, by their Windows names. On Windows they reach the real
// API through the Win32 backend; elsewhere each backend gives them their nearest meaning.
#pragma once

#include <cstdint>

#include "platform/Graphics.h"
#include "platform/Types.h"

namespace WinApi {

using HWND = THandle;
using BOOL = int;
using UINT = unsigned;
using HDC = TCanvas*;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

inline constexpr UINT SPI_SETSCREENSAVERRUNNING = 97;
inline constexpr int SW_HIDE = 0;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_CENTER = 6;

struct RECT {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
};

// Only SPI_SETSCREENSAVERRUNNING is supported.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT flags);
BOOL ShowWindow(HWND window, int command);
HWND GetForegroundWindow();
BOOL EnableWindow(HWND window, BOOL enable);
BOOL SetForegroundWindow(HWND window);
// FALSE, and rect untouched, when window names no window.
BOOL GetWindowRect(HWND window, RECT* rect);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);

}  // namespace WinApi
