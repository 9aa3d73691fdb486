#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "platform/SysUtils.h"
#include "platform/os/Os.h"

namespace {

// The values were worked out once by a separate program in arbitrary-precision arithmetic
// (seed = (seed * 134775813 + 1) mod 2^32, draw = n * seed div 2^32). They cover the first step
// from zero, the seed wrapping past 2^32, and n * seed needing all 64 bits.
TEST(RandomTest, FollowsTheLinearCongruentialSequence) {
  const struct {
    std::uint32_t Seed, N;
    std::vector<std::uint32_t> Draws;
    std::uint32_t SeedAfter;
  } cases[] = {
      {0, 100, {0, 3}, 134775814},
      {1, 256, {8, 220, 51, 69, 171}, 0xABF18B42},
      {0xFFFFFFFF, 1000, {968, 201, 519}, 0x84FEFFA2},
      {0, 0xFFFFFFFF, {0, 134775813, 3698175006}, 0xDC6DAC1F},
  };
  for (const auto& c : cases) {
    RandSeed = c.Seed;
    std::vector<std::uint32_t> draws;
    for (std::size_t i = 0; i < c.Draws.size(); ++i) draws.push_back(Random(c.N));
    EXPECT_EQ(draws, c.Draws) << "seed " << c.Seed << ", n " << c.N;
    EXPECT_EQ(RandSeed, c.SeedAfter) << "seed " << c.Seed << ", n " << c.N;
  }
  RandSeed = 0;
  EXPECT_EQ(Random(0), 0u);
  EXPECT_EQ(RandSeed, 1u);
}

// The seed is the counter as Randomize reads it (its low 32 bits), so runs that start at
// different moments start differently; read back to back, the counter may well not move.
TEST(RandomTest, RandomizeSeedsFromTheCounter) {
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t before = Os::HighResolutionCounter();
    Randomize();
    const std::uint64_t after = Os::HighResolutionCounter();
    // The first reading at or after before whose low 32 bits are the seed.
    std::uint64_t reading = (before & ~std::uint64_t{0xFFFFFFFF}) | RandSeed;
    if (reading < before) reading += std::uint64_t{1} << 32;
    ASSERT_LE(reading, after) << "counter " << before << " to " << after << ", seed " << RandSeed;
  }
}

TEST(SysUtilsTest, ExtractFileDirKeepsRoots) {
  const struct {
    const char* Path;
    const char* Dir;
  } cases[] = {
    {"/usr/bin/glimmerdust", "/usr/bin"}, {"/glimmerdust", "/"}, {"glimmerdust", ""},
#ifdef _WIN32
    {"C:\\Glimmerdust.scr", "C:\\"}, {"C:\\Tools\\Glimmerdust.scr", "C:\\Tools"}, {"C:/Tools/Glimmerdust.scr", "C:/Tools"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << c.Path;
#ifdef _WIN32
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Tools"), "C:\\Tools\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\"), "C:\\");
#else
  EXPECT_EQ(IncludeTrailingPathDelimiter("/usr/bin"), "/usr/bin/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/"), "/");
#endif
}

TEST(SysUtilsTest, LowerCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(LowerCase("/S"), "/s");
  EXPECT_EQ(LowerCase("/P:X-Y\xC3\x84"), "/p:x-y\xC3\x84");
}

// Characters, not bytes: a multi-byte character is kept whole or cut whole.
TEST(SysUtilsTest, QuotedExcerptKeepsTheFirstCharactersOfLongText) {
  const std::string a40(40, 'a');
  const struct {
    std::string Text;
    std::string Excerpt;
  } cases[] = {{"", ""},
               {a40, a40},
               {a40 + "b", a40 + "\u2026"},
               {std::string(100000, '1'), std::string(40, '1') + "\u2026"},
               {std::string(39, 'a') + "\u00e9\u00e9", std::string(39, 'a') + "\u00e9\u2026"},
               {std::string(39, 'a') + "\u2728", std::string(39, 'a') + "\u2728"}};
  for (const auto& c : cases) EXPECT_EQ(QuotedExcerpt(c.Text), c.Excerpt) << c.Text.size();
  EXPECT_EQ(QuotedExcerpt("abcdef", 3), "abc\u2026");
}

TEST(SysUtilsTest, StrToIntAcceptsDecimalAndHexadecimal) {
  const struct {
    const char* Text;
    bool Ok;
    int Value;
  } cases[] = {{"1234", true, 1234},      {"  1234", true, 1234},   {"+5", true, 5},          {"-1", true, -1},
               {"$4D2", true, 1234},      {"0x4D2", true, 1234},    {"0X4d2", true, 1234},    {"", false, 0},
               {"12a", false, 0},         {"0x", false, 0},         {"$", false, 0},          {"2147483648", false, 0},
               {"-2147483648", true, INT32_MIN}, {"$FFFFFFFF", true, -1}, {"$100000000", false, 0}, {"12 ", false, 0},
               {" ", false, 0}};
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_EQ(TryStrToInt(c.Text, value), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
  try {
    StrToInt("12a");
    ADD_FAILURE();
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "''12a'' is not a valid integer value");
  }
  try {
    StrToInt(std::string(5000, '9'));
    ADD_FAILURE();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.what(), "''" + std::string(40, '9') + "\u2026'' is not a valid integer value");
  }
}

}  // namespace
