// The runtime helpers: the exception family (Exception, EConvertError, EFOpenError, ...),
// LowerCase, StrToInt, ExtractFileDir, IncludeTrailingPathDelimiter, FileExists and
// ForceDirectories.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Base of every failure the program reports; the message is shown as it stands.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EConvertError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public Exception {
  using Exception::Exception;
};
class EOutOfResources : public Exception {
  using Exception::Exception;
};

#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

// Lower-cases the letters A-Z only; every other byte stays as it is.
std::string LowerCase(std::string text);

// Text as a message quotes it: its first limit characters (UTF-8), and an ellipsis "…" for
// the rest, so that a message about a huge argument stays readable.
std::string QuotedExcerpt(const std::string& text, std::size_t limit = 40);

// Decimal with leading blanks and a sign, or hexadecimal after "$", "0x" or "0X".
// Throws EConvertError "''text'' is not a valid integer value", text as QuotedExcerpt gives it.
int StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int& value);

// The folder part of a path, without its trailing delimiter unless it is a root.
std::string ExtractFileDir(const std::string& path);
std::string IncludeTrailingPathDelimiter(const std::string& path);

// True when a file (symbolic links followed) exists at path, or may exist but cannot be
// looked at (see Os::FileExists): reading it then says why.
bool FileExists(const std::string& path);

// Makes the folder dir and any missing folder above it (new ones open to the user alone on
// POSIX); false, with the system's reason, when one cannot be made.
bool ForceDirectories(const std::string& dir, std::string& reason);

// The window system cannot be reached; the program says so on standard error and fails.
class ENoDisplay : public Exception {
  using Exception::Exception;
};

// The window system answers but cannot show the program (no visual it can draw on): the
// program says so on standard error and in an error box, which a toolkit may still show.
class EUnsuitableDisplay : public ENoDisplay {
  using ENoDisplay::ENoDisplay;
};
