// UTF-8 inside the program, UTF-16 at every Windows call: the two conversions.
#pragma once

#include <string>

namespace Os {

// Invalid sequences become U+FFFD rather than ending the text.
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

}  // namespace Os
