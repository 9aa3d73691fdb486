/*
 * Converts and trims text without regard to locale, and hands file system questions to Os.
 * StrToInt wraps TryStrToInt, which reports failure by its result, and turns that failure into an
 * exception whose message quotes the input through QuotedExcerpt.
 */
#include "platform/SysUtils.h"

#include <cstdint>

#include "platform/os/Os.h"

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// value is written only on success, so a caller's default survives a failure. Trailing blanks make
// the text invalid.
bool TryStrToInt(const std::string& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // No digits are left after the blanks, sign and prefix: "", "-" and "0x" all fail here.
  if (i == text.size()) return false;

  // Hexadecimal may use all 32 bits (a handle such as $FFFFFFFF); decimal must fit a signed int.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // Tested after each digit, so magnitude stays below 2^36 and cannot wrap however long the text
    // is.
    if (magnitude > limit) return false;
  }
  // Negation wraps modulo 2^32: "-5" becomes 0xFFFFFFFB, which is -5 as an int; "$FFFFFFFF"
  // becomes -1.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
  value = static_cast<int>(bits);
  return true;
}

std::string QuotedExcerpt(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  // The cut falls where character limit + 1 starts, so no sequence is split, and text of exactly
  // limit characters comes back whole.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == limit)
      return text.substr(0, i) + "\xE2\x80\xA6";
  }
  return text;
}

int StrToInt(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError("''" + QuotedExcerpt(text) + "'' is not a valid integer value");
  return value;
}

std::string ExtractFileDir(const std::string& path) {
  const auto end = path.find_last_of(Os::PathDelimiters());
  if (end == std::string::npos) return {};
  // A root keeps its delimiter: "/" on POSIX, "C:\" on Windows.
  if (end == 0 || path[end - 1] == ':') return path.substr(0, end + 1);
  return path.substr(0, end);
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  // An empty path comes back as the delimiter alone, which on POSIX names the root.
  if (!path.empty() && path.back() == PathDelim) return path;
  return path + PathDelim;
}

bool FileExists(const std::string& path) { return Os::FileExists(path); }

bool ForceDirectories(const std::string& dir, std::string& reason) {
  Os::Result result;
  Os::CreateFolders(dir, result);
  reason = result.Error;
  return result.Ok;
}
