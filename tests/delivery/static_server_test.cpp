/*
 * Starts a StaticServer on a temporary site and asks it for files over real loopback connections.
 * SetUp writes the site, puts a secret beside it and starts the server, and the tests then use an
 * HTTP client or the project's own downloader. They cover content types, byte ranges, paths that
 * try to leave the folder, and stopping and starting again. The content type lookup is also tested
 * by itself, without a server.
 */
#include "delivery/net/static_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "delivery/net/sha256.h"
#include "support/download_runner.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class StaticServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "site" / "catalogue.json", "{\"books\":[]}");
    // The space in the name makes requests use %20. Each digit equals its own offset, so the
    // expected body of a range can be read off its numbers.
    WriteFile(dir_ / "site" / "bundles" / "book one.zip", "0123456789");
    WriteFile(dir_ / "site" / "index.html", "<p>hi</p>");
    WriteFile(dir_ / "site" / "empty.txt", "");
    std::filesystem::create_directories(dir_ / "site" / "no index");
    WriteFile(dir_ / "secret.txt", "outside");
    // The link lies inside the site but leads out of it, so a check of the path's text alone would
    // let it through.
    std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "site" / "link.txt");
    // Port 0 lets the system pick a free port, which port() then reports; a fixed one could clash
    // with another process.
    const Result<void> started = server_.Start("127.0.0.1", 0);
    ASSERT_TRUE(started) << started.error();
    ASSERT_GT(server_.port(), 0);
  }

  // Reads the port anew at each call, so a client made after a restart reaches the new port.
  httplib::Client Client() { return httplib::Client("127.0.0.1", server_.port()); }

  TempDir dir_;
  // Declared after dir_, so it is destroyed first, while its folder still exists. It is built
  // before SetUp writes the site, so the folder need not exist until Start.
  StaticServer server_{dir_ / "site"};
};

TEST_F(StaticServerTest, ServesFilesWithTheirTypes) {
  auto client = Client();
  auto json = client.Get("/catalogue.json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
  EXPECT_EQ(json->body, "{\"books\":[]}");
  EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");

  auto zip = client.Get("/bundles/book%20one.zip");
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->status, 200);
  EXPECT_EQ(zip->body, "0123456789");
  EXPECT_EQ(zip->get_header_value("Content-Type"), "application/zip");

  auto index = client.Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->body, "<p>hi</p>");

  auto empty = client.Get("/empty.txt");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_EQ(empty->get_header_value("Content-Length"), "0");
  EXPECT_TRUE(empty->body.empty());

  auto folder = client.Get("/no%20index/");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->status, 404);

  auto head = client.Head("/bundles/book%20one.zip");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  // HEAD announces the length that GET would send, here 10, with no body after it.
  EXPECT_EQ(head->get_header_value("Content-Length"), "10");
  EXPECT_TRUE(head->body.empty());
}

TEST_F(StaticServerTest, AnswersByteRanges) {
  struct Case {
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
  };
  // The file has 10 bytes, so "-3" means offsets 10 - 3 = 7 to 9, and an end past the file is cut
  // to 9. A start at 10 or later gets 416. Several ranges, a reversed one or one without numbers
  // are ignored and the whole file is sent. 18446744073709551615 is the largest 64-bit value,
  // where adding one would wrap to 0, and the longer number does not fit 64 bits at all.
  const Case cases[] = {
      {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=3-100", 206, "3456789", "bytes 3-9/10"},
      {"bytes=20-30", 416, "", "bytes */10"},
      {"bytes=0-1,4-5", 200, "0123456789", nullptr},
      {"bytes=5-1", 200, "0123456789", nullptr},
      {"bytes=abc", 200, "0123456789", nullptr},
      {"bytes=0-18446744073709551615", 206, "0123456789", "bytes 0-9/10"},
      {"bytes=8-99999999999999999999999", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},
  };
  auto client = Client();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto response = client.Get("/bundles/book%20one.zip", {{"Range", c.range}});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(response->body, c.body);
    // A missing header reads as an empty string, so a null contentRange means that no
    // Content-Range may be sent.
    EXPECT_EQ(response->get_header_value("Content-Range"), c.contentRange ? c.contentRange : "");
  }
  // The server gives out no validator, so an If-Range cannot match and the whole file answers.
  auto conditional =
      client.Get("/bundles/book%20one.zip", {{"Range", "bytes=2-5"}, {"If-Range", "\"v1\""}});
  ASSERT_TRUE(conditional);
  EXPECT_EQ(conditional->status, 200);
  EXPECT_EQ(conditional->body, "0123456789");
}

TEST_F(StaticServerTest, NothingOutsideTheFolderIsReachable) {
  auto client = Client();
  // "/bundles//book%20one.zip" stays inside the site but is refused for its empty segment. The
  // others climb out plainly, escaped or with backslashes, follow the link, or name no file.
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/bundles/../../secret.txt",
                           "/link.txt", "/missing.json", "/bundles//book%20one.zip",
                           "/..%2fsecret.txt", "/bundles\\..\\..\\secret.txt"}) {
    SCOPED_TRACE(path);
    auto response = client.Get(path);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
    EXPECT_EQ(response->body.find("outside"), std::string::npos);
  }
}

TEST_F(StaticServerTest, StopsAndStartsAgain) {
  StaticServer second(dir_ / "site");
  // The fixture's server holds this port, so the second one must fail with a message.
  const Result<void> taken = second.Start("127.0.0.1", server_.port());
  EXPECT_FALSE(taken);
  EXPECT_FALSE(taken.error().empty());
  // A running server refuses to be started again; it has to be stopped first.
  EXPECT_FALSE(server_.Start("127.0.0.1", 0));
  server_.Stop();
  EXPECT_EQ(server_.port(), 0);
  EXPECT_FALSE(Client().Get("/catalogue.json"));
  const Result<void> again = server_.Start("127.0.0.1", 0);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(Client().Get("/catalogue.json"));

  StaticServer missing(dir_ / "no such folder");
  EXPECT_FALSE(missing.Start("127.0.0.1", 0));
}

TEST_F(StaticServerTest, DownloadsThroughIt) {
  DownloadRequest request;
  // The space is left raw on purpose: the downloader has to escape it before the request goes out.
  request.url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/bundles/book one.zip";
  request.destination = dir_ / "cache" / "book.zip";
  request.expectedSize = 10;
  request.expectedSha256 = Sha256Hex("0123456789");
  auto finished = testing::DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  EXPECT_EQ(ReadFile(dir_ / "cache" / "book.zip"), "0123456789");
}

TEST(ContentType, ByExtension) {
  EXPECT_EQ(ContentTypeFor("a/B.PNG"), "image/png");
  EXPECT_EQ(ContentTypeFor("scene.json"), "application/json");
  EXPECT_EQ(ContentTypeFor("noextension"), "application/octet-stream");
}

}  // namespace
}  // namespace tales::net
