// The settings file's failures and paths as Windows gives them: files held without sharing,
// system error texts, drive roots and non-ASCII folders.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

namespace {

using SettingsFileTest = HeadlessTest;
using Bytes = std::vector<unsigned char>;

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The part of an error message after "Cannot ... file "path". ", checked for the shape the
// error display expects: the system's sentence, without its own full stop or line break.
std::string Reason(const std::string& message, const std::string& prefix) {
  EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
  const std::string reason = message.substr(std::min(prefix.size(), message.size()));
  EXPECT_FALSE(reason.empty());
  if (!reason.empty()) {
    EXPECT_NE(reason.back(), '.') << reason;
    EXPECT_NE(reason.back(), '\n') << reason;
    EXPECT_NE(reason.back(), '\r') << reason;
  }
  return reason;
}

TEST_F(SettingsFileTest, TheFolderOfAProgramOnADriveKeepsItsRoot) {
  const struct {
    const char* Program;
    const char* Folder;
    const char* File;
  } cases[] = {
      {"C:\\Glimmerdust.scr", "C:\\", "C:\\Glimmerdust.ini"},
      {"C:\\Tools\\Glimmerdust.scr", "C:\\Tools\\", "C:\\Tools\\Glimmerdust.ini"},
      {"D:\\Screen savers\\Glimmer\\Glimmerdust.scr", "D:\\Screen savers\\Glimmer\\",
       "D:\\Screen savers\\Glimmer\\Glimmerdust.ini"},
  };
  for (const auto& c : cases) {
    Application->SetExeName(c.Program);
    EXPECT_EQ(TParticles::SettingsFolder(), c.Folder) << c.Program;
    EXPECT_EQ(TParticles::SettingsFolder() + TParticles::SettingsFileName, c.File) << c.Program;
  }
}

TEST_F(SettingsFileTest, AFileHeldWithoutSharingCannotBeOpened) {
  const TUnopenableFile held(SettingsPath());
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    Reason(error.what(), "Cannot open file \"" + SettingsPath().string() + "\". ");
  }
}

// Another opener holds the file (a second instance reading it): the save is refused, the held
// file stays as it was, and no temporary file is left behind.
TEST_F(SettingsFileTest, AFileHeldWithoutSharingCannotBeReplaced) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  {
    const TUnopenableFile held(SettingsPath());
    try {
      particles.SaveSettings();
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      Reason(error.what(), "Cannot create file \"" + SettingsPath().string() + "\". ");
    }
  }
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{'h', 'e', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
  particles.SaveSettings();  // once the holder has let go
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{0, 0xFF, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0}));
}

TEST_F(SettingsFileTest, AMissingFolderNamesPathAndReason) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  std::filesystem::remove_all(ProgramFolder);
  try {
    particles.SaveSettings();
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    Reason(error.what(), "Cannot create file \"" + SettingsPath().string() + "\". ");
  }
}

// Paths are UTF-8 inside the program and UTF-16 at the system: nothing is lost on the way.
TEST_F(SettingsFileTest, AFolderWithANonAsciiNameWorks) {
  const std::filesystem::path folder = ProgramFolder / std::filesystem::path(u8"Glimmer \u2728 \u00e9t\u00e9");
  std::filesystem::create_directories(folder);
  Application->SetExeName(Utf8(folder / "Glimmerdust.scr"));
  auto image = MakeImage(10, 10);
  {
    TParticles particles(image.get(), false);
    EXPECT_EQ(particles.GetSettingsFile(), Utf8(folder / "Glimmerdust.ini"));
    particles.SetColor(0x000000FF);
    particles.SetUseRandomColor(false);
    particles.SetCount(10);
    particles.SaveSettings();
  }
  {
    std::ifstream file(folder / "Glimmerdust.ini", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), (Bytes{0xFF, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0}));
  }  // closed: the program shares its settings file with nobody
  TParticles again(image.get(), false);
  EXPECT_EQ(again.GetColor(), 0x000000FFu);
  EXPECT_FALSE(again.GetUseRandomColor());
  EXPECT_EQ(again.GetCount(), 10);
}

}  // namespace
