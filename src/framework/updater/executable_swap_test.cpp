/*
 * Checks how the program's path is recovered from the link text, and that a staged update which is
 * dropped leaves the folder and the old program untouched. The real install step is not run here.
 */
#include "framework/updater/executable_swap.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(ExecutableSwap, FindsTheProgramEvenAfterItWasReplaced) {
  EXPECT_EQ(executable_from_link("/opt/zentrova-one/zentrova-one"), fs::path("/opt/zentrova-one/zentrova-one"));
  EXPECT_EQ(executable_from_link("/opt/zentrova-one/zentrova-one (deleted)"),
            fs::path("/opt/zentrova-one/zentrova-one"));
  auto self = running_executable();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(fs::exists(*self));
}

TEST(ExecutableSwap, AStagedFileThatIsNotInstalledLeavesNothingBehind) {
  std::string dir_template = (fs::temp_directory_path() / "zo-swap-XXXXXX").string();
  // mkdtemp writes the final name into the string it is given.
  fs::path dir = mkdtemp(dir_template.data());
  fs::path target = dir / "zentrova-one";
  std::ofstream(target) << "old";
  {
    // The enclosing block ends the staged file's life, so its destructor has run before the folder
    // is counted.
    auto staged = StagedFile::create_beside(target);
    ASSERT_TRUE(staged.has_value()) << staged.error();
    std::string data = "new";
    ASSERT_TRUE(staged->write({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}).has_value());
    EXPECT_EQ(staged->path().parent_path(), dir);
  }
  // The one entry left is the target itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_FALSE(StagedFile::create_beside(dir / "missing-folder" / "x").has_value());
  fs::remove_all(dir);
}

}  // namespace
