// Window messages as a form's WindowProc receives them: TMessage and the message numbers the
// program uses, by their Windows names and values.
#pragma once

#include <cstdint>

struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
