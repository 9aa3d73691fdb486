// The Windows headers, for .cpp files only (the Win32 backend, the runtime's Windows parts),
// included after the project's own headers. The core names a window handle HWND (an integer, as the shell passes it around);
// Windows' own HWND is a pointer, so the Windows headers declare it as NativeHWND and the
// two never meet. In those files, HWND then means the native handle.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#define HWND NativeHWND

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

// TBackend::DrawText is ours; Windows' DrawText is called as DrawTextW.
#undef DrawText
