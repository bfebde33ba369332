/*
 * Downloads zips from a fault server with UnpackedDownload, which unpacks into a folder while the
 * body is still arriving. Fetch runs one download to its outcome on a queue of its own and notes
 * whether an unpack was seen on the way. The tests compare the whole cache tree before and after,
 * since the old folder must stay untouched until a complete, verified one can replace it. The last
 * test ends a download in the middle of its unpack.
 */
#include "delivery/net/unpacked_download.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "delivery/net/sha256.h"
#include "support/content_site.h"
#include "support/download_runner.h"
#include "support/fault_server.h"
#include "support/hang_guard.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using namespace std::chrono_literals;
using testing::TreeOf;

// Bytes that do not pack smaller, so the archive is as long as its entries.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    // The unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on each run. The
    // top byte is taken because the low bits of such a generator repeat after short cycles.
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// A small scene first, then pictures long enough that a cut in the middle of the body falls
// inside one of them.
std::map<std::string, std::string> Book() {
  // The map sorts capitals before small letters, so Book.json comes first. The pictures are 4 MiB
  // and 2 MiB, so the middle, near 3 MiB, lies in art/a.bin.
  return {{"Book.json", R"({"objects": []})"},
          {"art/a.bin", Noise(std::size_t{4} << 20, 1)},
          {"art/b.bin", Noise(std::size_t{2} << 20, 2)}};
}

// The outcome stays empty until the download reports its end, which tells "not finished" from
// "failed".
struct Fetched {
  std::optional<UnpackOutcome> outcome;
  bool unpackSeenBeforeTheEnd = false;
};

// The digest and size come from the intact archive, whatever the server does to the bytes it
// sends.
Fetched Fetch(const std::string& url, const std::string& archive,
              const std::filesystem::path& cache) {
  MainThreadQueue queue;
  DownloadRequest request;
  request.url = url;
  request.destination = cache / "book.zip";
  request.expectedSize = archive.size();
  request.expectedSha256 = Sha256Hex(archive);
  Fetched run;
  // The callback writes to run and the download uses queue, so both are declared earlier and
  // outlive it.
  UnpackedDownload download(queue, request, cache / "book", nullptr,
                            [&](const UnpackOutcome& outcome) { run.outcome = outcome; });
  EXPECT_TRUE(testing::DrainUntil(queue, [&] {
    // The outcome is tested first, so an unpack counts only if it was seen before the end was
    // reported.
    if (!run.outcome && testing::UnpackUnderWay(cache)) run.unpackSeenBeforeTheEnd = true;
    return run.outcome.has_value();
  }));
  return run;
}

TEST(UnpackedDownload, ABodyThatBreaksOffOrArrivesDamagedLeavesTheFolderAsItWas) {
  const std::string archive = testing::ZipOf(Book());
  const struct {
    const char* name;
    testing::Fault fault;
    DownloadStatus status;
  } cases[] = {
      {"cut in the middle of an entry", testing::Fault::kCutMidBody, DownloadStatus::kNetworkError},
      {"shorter than announced", testing::Fault::kShortBody, DownloadStatus::kSizeMismatch},
      {"one byte changed", testing::Fault::kCorrupt, DownloadStatus::kDigestMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FaultServer server;
    server.Set("/book.zip", testing::Answer(archive, c.fault));
    testing::TempDir cache;
    testing::WriteFile(cache / "book" / "Book.json", "the book as it was");
    // Covers the whole cache and not just the book, so a leftover archive or half-unpacked folder
    // fails the comparison too.
    const auto before = TreeOf(cache.path());

    Fetched run = Fetch(server.Url("/book.zip"), archive, cache.path());
    ASSERT_TRUE(run.outcome);
    EXPECT_FALSE(run.outcome->ok());
    EXPECT_EQ(run.outcome->download.status, c.status) << run.outcome->Message();
    EXPECT_EQ(TreeOf(cache.path()), before);
  }
}

TEST(UnpackedDownload, EntriesAreUnpackedWhileTheBodyStillArrivesAndPutInPlaceWhole) {
  const auto entries = Book();
  const std::string archive = testing::ZipOf(entries);
  testing::FaultServer server;
  server.Set("/book.zip", testing::Answer(archive, testing::Fault::kTrickle, 5ms, 128 << 10));
  testing::TempDir cache;
  testing::WriteFile(cache / "book" / "old.txt", "old");

  Fetched run = Fetch(server.Url("/book.zip"), archive, cache.path());
  ASSERT_TRUE(run.outcome);
  ASSERT_TRUE(run.outcome->ok()) << run.outcome->Message();
  EXPECT_TRUE(run.unpackSeenBeforeTheEnd);
  // Folders are listed with a trailing slash and no bytes. Neither old.txt nor book.zip is
  // expected: the new folder replaces the old one instead of merging with it, and the archive does
  // not stay behind.
  std::map<std::string, std::string> expected{{"book/", ""}, {"book/art/", ""}};
  for (const auto& [name, bytes] : entries)
    expected["book/" + name] = bytes;
  EXPECT_EQ(TreeOf(cache.path()), expected);
}

TEST(UnpackedDownload, EndingItDuringTheUnpackStopsTheUnpackAndKeepsTheOldFolder) {
  // Enough entries that the unpack is still under way when the test sees it start.
  std::map<std::string, std::string> entries;
  // Spreads the empty files over 100 folders of 400 each; 12345, for example, becomes
  // art/45/12345.txt.
  for (int i = 0; i < 40'000; ++i)
    entries["art/" + std::to_string(i % 100) + "/" + std::to_string(i) + ".txt"] = "";
  testing::FaultServer server;
  const std::string archive = testing::ZipOf(entries);
  server.Set("/many.zip", testing::Answer(archive));
  testing::TempDir cache;
  testing::WriteFile(cache / "entry" / "old.txt", "old");
  const auto before = TreeOf(cache.path());

  MainThreadQueue queue;
  DownloadRequest request;
  request.url = server.Url("/many.zip");
  request.destination = cache / "many.zip";
  request.expectedSize = archive.size();
  bool completed = false;
  // Held by pointer so that the test can end it at a chosen moment.
  auto download = std::make_unique<UnpackedDownload>(
      queue, request, cache / "entry", nullptr, [&](const UnpackOutcome&) { completed = true; });
  // Completion also ends the wait, so an unpack that finishes too early fails at the next check
  // instead of running into the time limit.
  ASSERT_TRUE(testing::DrainUntil(
      queue, [&] { return completed || testing::UnpackUnderWay(cache.path()); }));
  ASSERT_FALSE(completed);

  // A hang guard only: ending it waits for nothing but the entry being written.
  auto ended = std::async(std::launch::async, [&] { download.reset(); });
  ASSERT_EQ(ended.wait_for(testing::kHangGuard), std::future_status::ready);
  // Runs whatever was still queued when the download ended; none of it may reach the callback.
  queue.Drain();
  EXPECT_FALSE(completed);
  EXPECT_EQ(TreeOf(cache.path()), before);
}

}  // namespace
}  // namespace tales::net
