// The autostart entry: its text as desktops read it, and writing and removing it.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "idle/Autostart.h"

namespace {

std::string ExecLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Exec=", 0) == 0) return line.substr(5);
  }
  return "";
}

TEST(IdleAutostart, EntryRunsTheProgramWithTheTime) {
  const std::string text = AutostartEntryText("glimmerdust-idle", 300);
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(text.find("\nName="), std::string::npos);
  EXPECT_EQ(ExecLine(text), "glimmerdust-idle 300");
  // No menu shows it: it is no application a user opens.
  EXPECT_NE(text.find("\nNoDisplay=true\n"), std::string::npos);
}

TEST(IdleAutostart, ExecQuotesAPathAsTheFormatWants) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/glimmerdust/glimmerdust-idle", "/opt/glimmerdust/glimmerdust-idle 5"},
      {"/home/me/my programs/glimmerdust-idle", "\"/home/me/my programs/glimmerdust-idle\" 5"},
      // Inside quotes ", `, $ and \ take a backslash; the value's escape then doubles each one.
      {"/a\"b/x", "\"/a\\\\\"b/x\" 5"},
      {"/a$b/x", "\"/a\\\\$b/x\" 5"},
      {"/a\\b/x", "\"/a\\\\\\\\b/x\" 5"},
      // A field code's percent is doubled.
      {"/100%/x", "/100%%/x 5"},
  };
  for (const auto& [program, exec] : cases) EXPECT_EQ(ExecLine(AutostartEntryText(program, 5)), exec) << program;
}

TEST(IdleAutostart, WrittenWholeInTheUsersFolderAndRemoved) {
  char folderTemplate[] = "/tmp/glimmerdust-idle-test.XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::filesystem::path home = folderTemplate;
  // GLib reads the variable at its first question, which is this test's.
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  const std::filesystem::path entry = home / "config" / "autostart" / "glimmerdust-idle.desktop";
  ASSERT_EQ(AutostartEntryPath(), entry.string());

  std::string error;
  ASSERT_TRUE(WriteAutostartEntry(AutostartEntryText("glimmerdust-idle", 5), error)) << error;
  ASSERT_TRUE(WriteAutostartEntry(AutostartEntryText("glimmerdust-idle", 7), error)) << error;
  std::ifstream file(entry);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), AutostartEntryText("glimmerdust-idle", 7));
  // Nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(entry.parent_path()), {}), 1);

  bool existed = false;
  ASSERT_TRUE(RemoveAutostartEntry(existed, error)) << error;
  EXPECT_TRUE(existed);
  EXPECT_FALSE(std::filesystem::exists(entry));
  ASSERT_TRUE(RemoveAutostartEntry(existed, error)) << error;
  EXPECT_FALSE(existed);

  // A folder that cannot be made: said, and nothing written.
  std::filesystem::remove_all(home / "config");
  std::ofstream(home / "config") << "a file where the folder belongs";
  EXPECT_FALSE(WriteAutostartEntry(AutostartEntryText("glimmerdust-idle", 5), error));
  EXPECT_NE(error.find(entry.string()), std::string::npos) << error;
  std::filesystem::remove_all(home);
}

}  // namespace
