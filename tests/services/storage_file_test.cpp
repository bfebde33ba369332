/*
 * Checks reading a whole file under a size limit and replacing a file by name, on real files in a
 * temporary folder of each test's own. The replace tests read results back through the support
 * helpers and compare the folder listing, so stray files are caught as well as wrong content.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "services/storage.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::FileNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(ReadWholeFile, GivesTheBytesOrNoneForAMissingFile) {
  TempDir dir;
  EXPECT_EQ(ReadWholeFile(dir / "missing.bin", 100), std::nullopt);
  WriteFile(dir / "a.bin", std::string("a\0b", 3));
  // The limit is inclusive: three bytes pass with a limit of 3. The NUL in the middle must
  // survive, hence the explicit length.
  EXPECT_EQ(ReadWholeFile(dir / "a.bin", 3), std::string("a\0b", 3));
}

TEST(ReadWholeFile, RefusesWhatIsNoSmallRegularFile) {
  TempDir dir;
  WriteFile(dir / "big.bin", std::string(101, 'x'));
  std::filesystem::create_directory(dir / "folder.bin");
  EXPECT_THROW(ReadWholeFile(dir / "big.bin", 100), FileError);
  EXPECT_THROW(ReadWholeFile(dir / "folder.bin", 100), FileError);
}

TEST(ReplaceFile, PutsTheNewContentUnderTheNameAndNothingBeside) {
  TempDir dir;
  ReplaceFile(dir / "a.bin", "first");
  ReplaceFile(dir / "a.bin", "second");
  EXPECT_EQ(ReadFile(dir / "a.bin"), "second");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(ReplaceFile, AFailedReplaceLeavesTheFolderAsItWas) {
  TempDir dir;
  EXPECT_THROW(ReplaceFile(dir / "missing" / "a.bin", "x"), FileError);
  // A non-empty folder under the name cannot be replaced by a file.
  WriteFile(dir / "taken.bin" / "inside", "kept");
  EXPECT_THROW(ReplaceFile(dir / "taken.bin", "x"), FileError);
  // One listing covers both failures: neither the missing parent nor a leftover temporary file may
  // appear.
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"taken.bin"});
  EXPECT_EQ(ReadFile(dir / "taken.bin" / "inside"), "kept");
}

}  // namespace
}  // namespace tales
