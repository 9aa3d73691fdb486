/*
 * Turns the pictures into the text of a C++ source, all in one flat array, counting its words
 * along the way for the size constant at the end.
 */
#include <cstdio>
#include <string>

#include "tools/IconFiles.h"

std::vector<unsigned char> WindowIconSourceBytes(const std::vector<TIconPicture>& icons) {
  std::string source =
      "// Drawn by glimmerdust-make-icon when the program is built: the program's icon in the\n"
      "// sizes window managers ask for.\n"
      "#include \"platform/x11/X11WindowIcon.h\"\n\n"
      "const std::uint32_t WindowIconData[] = {\n";
  std::size_t words = 0;
  for (const TIconPicture& icon : icons) {
    source += "    " + std::to_string(icon.Size) + ", " + std::to_string(icon.Size) + ",\n";
    // The width and height count too: a 16 x 16 picture adds 2 + 256 = 258 words.
    words += 2;
    for (std::size_t i = 0; i < icon.Pixels.size(); ++i) {
      char word[16];
      std::snprintf(word, sizeof(word), "0x%08X,", static_cast<unsigned>(icon.Pixels[i]));
      source += (i % 8 == 0 ? "    " : " ") + std::string(word) + (i % 8 == 7 ? "\n" : "");
    }
    // Ends a partly filled last row of eight, so that what follows starts on its own line.
    if (icon.Pixels.size() % 8 != 0) source += "\n";
    words += icon.Pixels.size();
  }
  source += "};\n\nconst std::size_t WindowIconDataSize = " + std::to_string(words) + ";\n";
  return {source.begin(), source.end()};
}
