// An archive on its way to being unpacked is a temporary of its own: a file another run keeps at
// the name given stays as it is, and two downloads of one archive at once both get it whole.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "delivery/net/unpacked_download.h"
#include "support/content_site.h"
#include "support/download_runner.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::FileNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(UnpackedDownload, TheArchiveNeverTakesTheNameItIsGiven) {
  testing::FaultServer server;
  server.Set("/book.zip", testing::Answer(testing::ZipOf({{"scene.json", "{}"}})));
  TempDir dir;
  WriteFile(dir / "downloads" / "book.zip", "another run's archive");

  MainThreadQueue queue;
  std::optional<UnpackOutcome> first, second;
  DownloadRequest request;
  request.url = server.Url("/book.zip");
  request.destination = dir / "downloads" / "book.zip";
  UnpackedDownload one(queue, request, dir / "one", nullptr,
                       [&](const UnpackOutcome& outcome) { first = outcome; });
  UnpackedDownload two(queue, request, dir / "two", nullptr,
                       [&](const UnpackOutcome& outcome) { second = outcome; });
  ASSERT_TRUE(testing::DrainUntil(queue, [&] { return first && second; }));

  for (const auto& [outcome, folder] : {std::pair{*first, "one"}, std::pair{*second, "two"}}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(outcome.ok()) << outcome.Message();
    EXPECT_EQ(ReadFile(dir / folder / "scene.json"), "{}");
  }
  EXPECT_EQ(FileNames(dir / "downloads"), std::vector<std::string>{"book.zip"});
  EXPECT_EQ(ReadFile(dir / "downloads" / "book.zip"), "another run's archive");
}

}  // namespace
}  // namespace tales::net
