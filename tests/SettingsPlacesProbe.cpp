// Prints where the program looks for its settings as its environment says (HOME,
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS), one a line: "user FOLDER", "machine FOLDER" for each, then
// "reads FILE" and "saves FILE". A test runs it with environments of its own, since GLib reads
// them once a process.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/TParticles.h"
#include "platform/Application.h"

int main() {
  try {
    const Os::ConfigFolders folders = Application->ConfigFolders();
    std::string places = "user " + folders.User + "\n";
    for (const std::string& folder : folders.Machine) places += "machine " + folder + "\n";
    places += "reads " + TParticles::FileToRead(folders) + "\nsaves " + TParticles::FileToSave(folders) + "\n";
    std::fputs(places.c_str(), stdout);
    return 0;
  } catch (const std::exception& error) {
    std::puts(error.what());
    return 1;
  }
}
