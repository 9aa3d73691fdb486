// The tests' own folders: two runs of the same test at the same time must not share one.
#include <fstream>

#include "TestSupport.h"

namespace {

TEST(TempFolderTest, EachIsNewAndGoesWithItsContents) {
  std::filesystem::path first;
  {
    const TTempFolder a("glimmerdust-folder-test-");
    const TTempFolder b("glimmerdust-folder-test-");
    first = a.Path();
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_EQ(a.Path().parent_path() / "", std::filesystem::temp_directory_path() / "");
    EXPECT_TRUE(std::filesystem::is_directory(a.Path()));
    EXPECT_TRUE(std::filesystem::is_directory(b.Path()));
    std::filesystem::create_directories(a.Path() / "sub");
    std::ofstream(a.Path() / "sub" / "file") << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
