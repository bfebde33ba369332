#include "delivery/net/unpacked_download.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <string>

#include "support/content_site.h"
#include "support/download_runner.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using namespace std::chrono_literals;
using testing::TreeOf;

TEST(UnpackedDownload, EndingItDuringTheUnpackStopsTheUnpackAndKeepsTheOldFolder) {
  // Enough entries that the unpack is still under way when the test sees it start.
  std::map<std::string, std::string> entries;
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
  auto download = std::make_unique<UnpackedDownload>(
      queue, request, cache / "entry", nullptr, [&](const UnpackOutcome&) { completed = true; });
  ASSERT_TRUE(testing::DrainUntil(
      queue, [&] { return completed || testing::UnpackUnderWay(cache.path()); }));
  ASSERT_FALSE(completed);

  // A hang guard only: ending it waits for nothing but the entry being written.
  auto ended = std::async(std::launch::async, [&] { download.reset(); });
  ASSERT_EQ(ended.wait_for(60s), std::future_status::ready);
  queue.Drain();
  EXPECT_FALSE(completed);
  EXPECT_EQ(TreeOf(cache.path()), before);
}

}  // namespace
}  // namespace tales::net
