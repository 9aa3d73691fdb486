// Draws the program's icon with the engine's own glow and writes it as a file: a Windows .ico
// with one 32 x 32 image, a PNG of the size given, for the Linux icon theme, or a C++ source
// with the sizes X11 windows carry.
//
//   glimmerdust-make-icon OUTPUT.ico
//   glimmerdust-make-icon OUTPUT.png SIZE
//   glimmerdust-make-icon OUTPUT.cpp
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
// What window managers and task switchers pick from: small for title bars, larger for switchers.
constexpr int WindowIconSizes[] = {16, 24, 32, 48, 64, 128};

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
  const bool source = arguments.size() == 1 && EndsWith(arguments[0], ".cpp");
  const int size = ico ? IcoSize : png ? ParseSize(arguments[1]) : 0;
  if (size == 0 && !source) {
    std::fprintf(stderr, "usage: glimmerdust-make-icon OUTPUT.ico\n"
                         "       glimmerdust-make-icon OUTPUT.png SIZE   (SIZE from 1 to %d)\n"
                         "       glimmerdust-make-icon OUTPUT.cpp\n",
                 MaxIconSize);
    return 2;
  }
  try {
    if (source) {
      std::vector<TIconPicture> icons;
      for (const int windowSize : WindowIconSizes) icons.push_back(DrawIconPicture(windowSize));
      WriteFile(std::string(arguments[0]), WindowIconSourceBytes(icons));
      return 0;
    }
    const TIconPicture icon = DrawIconPicture(size);
    WriteFile(std::string(arguments[0]), ico ? IcoFileBytes(icon) : PngFileBytes(icon));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glimmerdust-make-icon: %s\n", error.what());
    return 1;
  }
}
