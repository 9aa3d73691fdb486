// The Windows headers, for .cpp files only (the Win32 backend, the runtime's Windows parts),
// included after the project's own headers: their macros (TextOut, DrawText, ...) must not
// rename the project's declarations.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
