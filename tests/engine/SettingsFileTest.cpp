#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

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

}  // namespace
