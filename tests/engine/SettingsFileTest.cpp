#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

#ifdef _WIN32
#include "platform/os/OsWindows.h"
#include "platform/os/WinHeaders.h"
#endif

namespace {

using SettingsFileTest = HeadlessTest;
using Bytes = std::vector<unsigned char>;

TEST_F(SettingsFileTest, SettingsLiveBesideTheProgram) {
  EXPECT_EQ(TParticles::SettingsFolder(), ProgramFolder.string() + PathDelim);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  EXPECT_EQ(particles.GetSettingsFile(), SettingsPath().string());
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  EXPECT_EQ(particles.GetColor(), 0x0000FF00u);
  EXPECT_TRUE(particles.GetUseRandomColor());
  EXPECT_EQ(particles.GetCount(), 100);
}

// Saving into a program folder that is gone names the file and the system's own reason.
TEST_F(SettingsFileTest, AMissingFolderNamesPathAndReason) {
#ifdef _WIN32
  const std::string reason = Os::SystemErrorText(ERROR_PATH_NOT_FOUND);
#else
  const std::string reason = std::strerror(ENOENT);
#endif
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  std::filesystem::remove_all(ProgramFolder);
  try {
    particles.SaveSettings();
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + SettingsPath().string() + "\". " + reason);
  }
}

TEST_F(SettingsFileTest, ReadsAndWritesTheTwelveBytes) {
  const Bytes redTen = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0};
  WriteSettingsBytes(redTen);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  EXPECT_EQ(particles.GetColor(), 0x000000FFu);
  EXPECT_FALSE(particles.GetUseRandomColor());
  EXPECT_EQ(particles.GetCount(), 10);

  WriteSettingsBytes(Bytes(40, 0x77));  // a longer file is replaced whole
  particles.SaveSettings();
  EXPECT_EQ(ReadSettingsBytes(), redTen);

  particles.SetColor(0x00123456);
  particles.SetUseRandomColor(true);
  particles.SetCount(1000);
  particles.SaveSettings();
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{0x56, 0x34, 0x12, 0, 1, 0, 0, 0, 0xE8, 0x03, 0, 0}));
}

// Short files keep the defaults for what they do not hold; flag bytes other than 0 mean true;
// bytes 5-7 mean nothing; counts are taken as stored up to a ceiling that protects memory.
TEST_F(SettingsFileTest, ShortOddAndOversizedFilesReadSafely) {
  const struct {
    Bytes File;
    TColor Color;
    bool Random;
    int Count;
  } cases[] = {
      {{}, 0x0000FF00, true, 100},
      {{0x01, 0x02, 0x03}, 0x0000FF00, true, 100},
      {{0xFF, 0, 0, 0}, 0x000000FF, true, 100},
      {{0xFF, 0, 0, 0, 0}, 0x000000FF, false, 100},
      {{0xFF, 0, 0, 0, 0, 9, 9, 9, 7, 0, 0}, 0x000000FF, false, 100},
      {{0xFF, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}, 0x000000FF, true, 5},
      {{0, 0, 0xFF, 0, 0, 1, 1, 1, 0, 0, 0, 0}, 0x00FF0000, false, 0},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0x88, 0x13, 0, 0}, 0, true, 5000},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0xA0, 0x86, 0x01, 0}, 0, true, 100000},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0xA1, 0x86, 0x01, 0}, 0, true, 100000},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, true, 100000},
      {{0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0xEE, 0xEE}, 0, true, 3},
  };
  for (const auto& c : cases) {
    WriteSettingsBytes(c.File);
    auto image = MakeImage(10, 10);
    TParticles particles(image.get(), false);
    EXPECT_EQ(particles.GetColor(), c.Color) << c.File.size();
    EXPECT_EQ(particles.GetUseRandomColor(), c.Random) << c.File.size();
    EXPECT_EQ(particles.GetCount(), c.Count) << c.File.size();
  }
}

// The first file there is decides (a machine's folders in their order, the program's folder
// last); with none the defaults hold. A save always writes the user's file, whose folders it
// makes, leaves the file it read alone, and is what is read from then on.
TEST_F(SettingsPlacesTest, TheFirstFileThereIsIsReadAndASaveWritesTheUsersFile) {
  const std::filesystem::path user = FileIn(User), a = FileIn(MachineA), b = FileIn(MachineB), beside = SettingsPath();
  const struct {
    const char* Case;
    std::vector<std::filesystem::path> Present;
    std::filesystem::path Read;
  } cases[] = {
      {"everywhere", {user, a, b, beside}, user},
      {"the machine's and beside", {a, b, beside}, a},
      {"the second machine folder", {b, beside}, b},
      {"beside the program", {beside}, beside},
      {"nowhere", {}, user},
  };
  for (const auto& c : cases) {
    for (const auto& folder : {User, MachineA, MachineB}) std::filesystem::remove_all(folder);
    std::filesystem::remove(beside);
    // Each file names itself by its colour's first byte.
    for (std::size_t i = 0; i < c.Present.size(); ++i)
      Write(c.Present[i], {static_cast<unsigned char>(0x10 + i), 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0});
    const bool found = !c.Present.empty();
    auto image = MakeImage(10, 10);
    TParticles particles(image.get(), false);
    EXPECT_EQ(particles.GetSettingsFile(), c.Read.string()) << c.Case;
    EXPECT_EQ(particles.GetColor(), found ? 0x10u : TParticles::DefaultParticleColor) << c.Case;
    EXPECT_EQ(particles.GetCount(), found ? 7 : 100) << c.Case;

    const Bytes before = Read(c.Read);
    particles.SetColor(0x00ABCDEF);
    particles.SaveSettings();
    const unsigned char random = found ? 0 : 1, count = found ? 7 : 100;
    EXPECT_EQ(Read(user), (Bytes{0xEF, 0xCD, 0xAB, 0, random, 0, 0, 0, count, 0, 0, 0})) << c.Case;
    if (c.Read != user) {
      EXPECT_EQ(Read(c.Read), before) << c.Case;
    }
    EXPECT_EQ(particles.GetSettingsFile(), user.string()) << c.Case;
  }
}

// A user's file that is there but cannot be read is the error it always was: no falling back
// to the machine's file, whose settings a save would then pass off as the user's.
TEST_F(SettingsPlacesTest, AUsersFileThatCannotBeReadIsAnErrorNotAFallBack) {
  Write(FileIn(MachineA), {0x10});
  std::filesystem::create_directories(FileIn(User).parent_path());
  const TUnopenableFile unopenable(FileIn(User));
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + FileIn(User).string() + "\". ", 0), 0u)
        << error.what();
  }
}

}  // namespace
