// Downloads from Debian's nginx, a static web server as production would use.

#include <gtest/gtest.h>

#include "delivery/net/downloader.h"
#include "delivery/net/sha256.h"
#include "support/download_runner.h"
#include "support/nginx.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(NginxDownload, ServesAFolderThatDownloadsIntoTheCache) {
  if (!testing::HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  TempDir dir;
  std::string body(512 * 1024, '\0');
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 31 % 251);
  WriteFile(dir / "site" / "books" / "kolobok.zip", body);
  // Started as root, nginx answers as an unprivileged user, who must be able to read the site.
  testing::OpenToEveryone(dir.path());
  testing::Nginx nginx(dir / "nginx", dir / "site");
  ASSERT_TRUE(nginx.WaitUntilReady()) << nginx.ErrorLog();

  DownloadRequest request;
  request.url = nginx.Url("/old/kolobok.zip");
  request.destination = dir / "cache" / "kolobok.zip";
  request.expectedSize = body.size();
  request.expectedSha256 = Sha256Hex(body);
  auto finished = testing::DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  EXPECT_TRUE(ReadFile(dir / "cache" / "kolobok.zip") == body);
  ASSERT_FALSE(finished.progress.empty());
  EXPECT_EQ(finished.progress.back().total, body.size());

  request.url = nginx.Url("/books/missing.zip");
  finished = testing::DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kHttpError);
  EXPECT_EQ(finished.result.httpCode, 404);
  EXPECT_TRUE(ReadFile(dir / "cache" / "kolobok.zip") == body);
}

}  // namespace
}  // namespace tales::net
