// Draws the program's icon with the engine's own glow and writes it as a file: a Windows .ico
// with one 32 x 32 image, or a PNG of the size given, for the Linux icon theme.
//
//   glimmerdust-make-icon OUTPUT.ico
//   glimmerdust-make-icon OUTPUT.png SIZE
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Classes.h"
#include "tools/IconFiles.h"

namespace {

constexpr int IcoSize = 32;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A whole number from 1 to MaxIconSize, or 0.
int ParseSize(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > MaxIconSize) return 0;
  return value;
}

// The file is replaced only once it is complete.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  TFileStream file(path, fmCreate);
  file.Write(bytes.data(), bytes.size());
  file.Close();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const bool ico = arguments.size() == 1 && EndsWith(arguments[0], ".ico");
  const bool png = arguments.size() == 2 && EndsWith(arguments[0], ".png");
  const int size = ico ? IcoSize : png ? ParseSize(arguments[1]) : 0;
  if (size == 0) {
    std::fprintf(stderr, "usage: glimmerdust-make-icon OUTPUT.ico\n"
                         "       glimmerdust-make-icon OUTPUT.png SIZE   (SIZE from 1 to %d)\n",
                 MaxIconSize);
    return 2;
  }
  try {
    const TIconPicture icon = DrawIconPicture(size);
    WriteFile(std::string(arguments[0]), ico ? IcoFileBytes(icon) : PngFileBytes(icon));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glimmerdust-make-icon: %s\n", error.what());
    return 1;
  }
}
