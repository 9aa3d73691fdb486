// What the Windows runtime offers the Win32 backend beyond Os.h.
#pragma once

#include <string>

namespace Os {

// The system's sentence for a Windows error code (GetLastError), without its closing full
// stop: the error display adds its own.
std::string SystemErrorText(unsigned long code);

}  // namespace Os
