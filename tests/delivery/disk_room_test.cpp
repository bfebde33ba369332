/*
 * Measures the disk with statvfs, then asks CheckDiskRoom about requests sized from that
 * measurement, so the cases fit whatever disk the tests run on. A refusal has to name both what
 * was lacking and the folder.
 */
#include "delivery/net/disk_room.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::TempDir;

TEST(DiskRoom, NewFilesMustLeaveTheSpareFree) {
  TempDir dir;
  struct statvfs disk {};
  ASSERT_EQ(statvfs(dir.path().c_str(), &disk), 0);
  const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  // Keeps the subtraction in the third case from wrapping below zero.
  ASSERT_GT(free, 2 * kSpareDiskBytes) << "the disk of the tests is nearly full";
  struct Case {
    const char* name;
    std::uint64_t bytes;
    std::uint64_t files;
    const char* error;  // none when they fit
  };
  // Half the spare crosses the line: the bytes would fit, but only half of kSpareDiskBytes would
  // stay free. Taking all f_favail files leaves none over.
  const Case cases[] = {
      {"a small file", 1 << 20, 1, nullptr},
      {"nothing at all", 0, 0, nullptr},
      {"all but half the spare", free - kSpareDiskBytes / 2, 1, "bytes to unpack need"},
      {"more than is free", free + 1, 1, "bytes to unpack need"},
      {"as many files as can be made", 0, disk.f_favail, "files to unpack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.files != 0 && disk.f_files == 0) continue;  // a file system that counts no files
    const Result<void> room = CheckDiskRoom(dir.path(), c.bytes, c.files);
    if (c.error == nullptr) {
      EXPECT_TRUE(room) << room.error();
      continue;
    }
    ASSERT_FALSE(room);
    EXPECT_NE(room.error().find(c.error), std::string::npos) << room.error();
    EXPECT_NE(room.error().find(dir.path().string()), std::string::npos) << room.error();
  }
  // Even a request for nothing fails when the folder cannot be measured.
  const Result<void> missing = CheckDiskRoom(dir / "missing", 0, 0);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("missing"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace tales::net
