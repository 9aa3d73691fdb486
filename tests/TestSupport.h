// Shared fixtures: a fresh headless machine per test, image controls of any size, a private
// program folder for settings files, and readings of bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/TParticle.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/headless/HeadlessBackend.h"

// A new folder under the system's temporary folder that no other process uses: its name is
// taken by creating it. Removed, with everything in it, when the object goes.
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix);
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

// The folder of this test process, created on first use and removed when the process ends,
// so that test runs side by side (two build folders, two CI jobs) never touch each other's files.
const std::filesystem::path& ProcessTempFolder();

// Every test starts on a fresh machine with the program in a folder of its own.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An image control of the given size whose bitmap has that size too.
  std::unique_ptr<TImage> MakeImage(int width, int height);
  std::filesystem::path ProgramFolder;
  std::filesystem::path SettingsPath() const { return ProgramFolder / "Glimmerdust.ini"; }
  void WriteSettingsBytes(const std::vector<unsigned char>& bytes) const;
  std::vector<unsigned char> ReadSettingsBytes() const;
};

// A user's and a machine's settings folders of the test's own (none exists yet), in the
// system's place.
class SettingsPlacesTest : public HeadlessTest {
 protected:
  void SetUp() override;
  // The settings file inside a settings folder.
  static std::filesystem::path FileIn(const std::filesystem::path& folder);
  // Writes the file, making its folders.
  static void Write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
  static std::vector<unsigned char> Read(const std::filesystem::path& file);
  std::filesystem::path User, MachineA, MachineB;
};

// Something at path that exists but cannot be opened, even by root or an administrator: on
// POSIX a listening socket, on Windows a file another opener holds without sharing.
class TUnopenableFile {
 public:
  explicit TUnopenableFile(const std::filesystem::path& path);
  ~TUnopenableFile();
  TUnopenableFile(const TUnopenableFile&) = delete;
  TUnopenableFile& operator=(const TUnopenableFile&) = delete;

 private:
#ifdef _WIN32
  void* Holder;
#else
  int Socket;
  std::string ShortFolder;
#endif
};

class TParticles;
// "saved", or the message of the error the save raised.
std::string SaveResult(TParticles& particles);

std::uint32_t PixelAt(TBitmap& bitmap, int x, int y);
std::vector<std::uint32_t> Snapshot(TBitmap& bitmap);
