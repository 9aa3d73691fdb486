// The settings file's failures as POSIX systems give them: error texts, a file-size limit,
// symbolic links.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

namespace {

using SettingsFileTest = HeadlessTest;
using Bytes = std::vector<unsigned char>;

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedNamesPathAndReason) {
  const TUnopenableFile unopenable(SettingsPath());
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + SettingsPath().string() + "\". " + std::strerror(ENXIO));
  }
}

TEST_F(SettingsFileTest, AnUnwritableFolderNamesPathAndReason) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  std::filesystem::remove_all(ProgramFolder);
  try {
    particles.SaveSettings();
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + SettingsPath().string() + "\". " + std::strerror(ENOENT));
  }
}

// A save that cannot store all its bytes (here: a file-size limit) is an error, and the
// previous settings stay whole.
TEST_F(SettingsFileTest, AShortWriteFailsAndLeavesTheOldFileIntact) {
  const Bytes old = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0};
  WriteSettingsBytes(old);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  particles.SetCount(500);

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 6;
  ::setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(particles.SaveSettings(), EFCreateError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(ReadSettingsBytes(), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
}

TEST_F(SettingsFileTest, SavingThroughALinkReplacesTheLinkedFile) {
  const auto real = ProgramFolder / "real.ini";
  std::filesystem::create_symlink(real, SettingsPath());
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);  // a dangling link counts as no file
  EXPECT_EQ(particles.GetCount(), 100);
  particles.SaveSettings();
  EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
  EXPECT_EQ(std::filesystem::file_size(real), 12u);
}

}  // namespace
