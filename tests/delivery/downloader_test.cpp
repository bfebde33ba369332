/*
 * Runs Download against local servers that answer well or misbehave on purpose, and checks both
 * the reported result and what is left on the disk. Many tests store an old copy at the
 * destination, run one download to its end, then compare the status, the stored file and the
 * folder's listing. Tests about handlers, cancelling or destruction make their own MainThreadQueue
 * instead, since handlers run while that queue is drained on the test's thread. The queue is
 * declared before the download, so it outlives it.
 */
#include "delivery/net/downloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "delivery/net/sha256.h"
#include "support/download_runner.h"
#include "support/fault_server.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/tls_certificate.h"

namespace tales::net {
namespace {

using testing::Answer;
using testing::DownloadToEnd;
using ::testing::EndsWith;
using testing::Fault;
using testing::FaultServer;
using testing::ReadFile;
using testing::Redirect;
using ::testing::StartsWith;
using testing::Status;
using testing::TempDir;
using testing::WriteFile;

// Differs from the bodies served here, so finding it afterwards proves that the destination was
// not replaced.
const std::string kOld = "the copy stored before";

// Letters in a fixed order that repeats every 26 bytes, as 7 and 26 share no factor: a, h, o, v, c
// for the first five. The same size gives the same text, so a test can call it again to get the
// expected digest.
std::string Body(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    body[i] = static_cast<char>('a' + i * 7 % 26);
  return body;
}

// Size, digest and limits stay at their defaults until a test sets them. The two-second timeouts
// stop a silent server from holding up the run.
DownloadRequest Request(const std::string& url, const std::filesystem::path& destination) {
  DownloadRequest request;
  request.url = url;
  request.destination = destination;
  request.connectTimeout = std::chrono::milliseconds(2000);
  request.readTimeout = std::chrono::milliseconds(2000);
  return request;
}

// Only the destination may be in its folder: no temporary file stays behind.
std::vector<std::string> FolderContents(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no set order, so they are sorted before being compared
  // with a list.
  std::sort(names.begin(), names.end());
  return names;
}

// Each row is one way to fail. Whatever the cause, the old file must keep its bytes, the folder
// must hold nothing else and the message must not be empty.
TEST(Download, EachFaultKeepsTheStoredFileAndSaysWhatWentWrong) {
  FaultServer server;
  const auto body = Body(64 * 1024);
  server.Set("/cut", Answer(body, Fault::kCutMidBody));
  server.Set("/short", Answer(body, Fault::kShortBody));
  server.Set("/corrupt", Answer(body, Fault::kCorrupt));
  server.Set("/missing", Status(404));
  server.Set("/broken", Status(500));
  server.Set("/stall", Answer(body, Fault::kTrickle, std::chrono::seconds(5)));
  server.Set("/body", Answer(body));
  server.Set("/loop", Redirect(302, "/loop"));
  server.Set("/nowhere", Status(301));
  server.Set("/nothing", Status(204));
  server.Set("/unchanged", Status(304));

  // httpCode is 0 when no response came at all. Otherwise it is the code of the last response, so
  // a body that breaks off after a good header still reports 200. An empty adjust leaves the
  // request as Request made it.
  struct Case {
    const char* name;
    std::string url;
    DownloadStatus status;
    int httpCode;
    std::function<void(DownloadRequest&)> adjust;
  };
  // The size rows use the 65536-byte body: one expects 65537 bytes, the other allows 1000. The 204
  // and 304 rows show that an answer without a file is an error even though the server reports no
  // failure.
  const Case cases[] = {
      {"server down", testing::UnusedLoopbackUrl("/x"), DownloadStatus::kNetworkError, 0, {}},
      {"404", server.Url("/missing"), DownloadStatus::kHttpError, 404, {}},
      {"500", server.Url("/broken"), DownloadStatus::kHttpError, 500, {}},
      {"cut mid body", server.Url("/cut"), DownloadStatus::kNetworkError, 200, {}},
      {"shorter than announced", server.Url("/short"), DownloadStatus::kNetworkError, 200, {}},
      {"corrupt bytes", server.Url("/corrupt"), DownloadStatus::kDigestMismatch, 200,
       [&](DownloadRequest& r) { r.expectedSha256 = Sha256Hex(body); }},
      {"stalled body", server.Url("/stall"), DownloadStatus::kNetworkError, 200,
       [](DownloadRequest& r) { r.readTimeout = std::chrono::milliseconds(200); }},
      {"announced size differs", server.Url("/body"), DownloadStatus::kSizeMismatch, 200,
       [&](DownloadRequest& r) { r.expectedSize = body.size() + 1; }},
      {"larger than the limit", server.Url("/body"), DownloadStatus::kSizeMismatch, 200,
       [](DownloadRequest& r) { r.maxBytes = 1000; }},
      {"redirect loop", server.Url("/loop"), DownloadStatus::kHttpError, 302, {}},
      {"redirect without location", server.Url("/nowhere"), DownloadStatus::kHttpError, 301, {}},
      {"no content", server.Url("/nothing"), DownloadStatus::kHttpError, 204, {}},
      {"not modified", server.Url("/unchanged"), DownloadStatus::kHttpError, 304, {}},
      {"not http", "ftp://127.0.0.1/x", DownloadStatus::kNetworkError, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so a leftover from one cannot be blamed on the next.
    TempDir dir;
    WriteFile(dir / "book.zip", kOld);
    auto request = Request(c.url, dir / "book.zip");
    // Calling an empty std::function throws, hence the test.
    if (c.adjust) c.adjust(request);
    auto finished = DownloadToEnd(request);
    EXPECT_EQ(finished.result.status, c.status) << finished.result.message;
    EXPECT_EQ(finished.result.httpCode, c.httpCode);
    EXPECT_FALSE(finished.result.message.empty());
    EXPECT_EQ(ReadFile(dir / "book.zip"), kOld);
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});
  }
}

// Here the destination's folder does not exist beforehand, so a failed download may leave the new
// folder but no file in it.
TEST(Download, FaultWithNoStoredFileLeavesNothing) {
  FaultServer server;
  server.Set("/cut", Answer(Body(10000), Fault::kCutMidBody));
  TempDir dir;
  auto finished = DownloadToEnd(Request(server.Url("/cut"), dir / "cache" / "book.zip"));
  EXPECT_EQ(finished.result.status, DownloadStatus::kNetworkError);
  EXPECT_FALSE(std::filesystem::exists(dir / "cache" / "book.zip"));
  // Listing a missing folder would throw, so this also requires that the download created the
  // folder.
  EXPECT_TRUE(FolderContents(dir / "cache").empty());
}

// Covers the successful path with handlers attached: the thread they run on, their order, and the
// totals they report.
TEST(Download, CompleteBodyWithMatchingDigestReplacesTheStoredFile) {
  FaultServer server;
  const auto body = Body(300 * 1024);
  server.Set("/book.zip", Answer(body));
  TempDir dir;
  WriteFile(dir / "book.zip", kOld);
  auto request = Request(server.Url("/book.zip"), dir / "book.zip");
  request.expectedSize = body.size();
  request.expectedSha256 = Sha256Hex(body);
  // The expected digest is put in upper case to show that letter case does not matter when digests
  // are compared. The cast is needed because toupper is undefined for negative char values.
  for (auto& c : *request.expectedSha256)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  auto mainThread = std::this_thread::get_id();
  MainThreadQueue queue;
  std::vector<DownloadProgress> reports;
  std::optional<DownloadResult> completion;
  bool offMainThread = false;
  Download download(
      queue, request,
      [&](const DownloadProgress& progress) {
        // The flag gathers over all calls, so a single one on another thread is remembered until
        // the check at the end.
        offMainThread |= std::this_thread::get_id() != mainThread;
        EXPECT_FALSE(completion) << "progress after completion";
        reports.push_back(progress);
      },
      [&](const DownloadResult& result) {
        offMainThread |= std::this_thread::get_id() != mainThread;
        completion = result;
      });
  // Handlers run inside this call, on the thread that drains the queue.
  ASSERT_TRUE(testing::DrainUntil(queue, [&] { return download.done(); }));

  ASSERT_TRUE(completion);
  EXPECT_EQ(completion->status, DownloadStatus::kOk) << completion->message;
  EXPECT_EQ(completion->bytes, body.size());
  EXPECT_EQ(completion->sha256, Sha256Hex(body));
  // Compared with == inside EXPECT_TRUE so that a failure does not print both 300 KB bodies.
  EXPECT_TRUE(ReadFile(dir / "book.zip") == body);
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});
  EXPECT_FALSE(offMainThread);
  // Must stop the test when empty, because back() below needs an element.
  ASSERT_FALSE(reports.empty());
  // Neighbouring reports may be equal, but the count never goes down.
  for (std::size_t i = 1; i < reports.size(); ++i)
    EXPECT_LE(reports[i - 1].bytes, reports[i].bytes);
  // The last report has to show the finished state, 307200 of 307200 bytes, so a progress bar fed
  // by it ends full.
  EXPECT_EQ(reports.back().bytes, body.size());
  EXPECT_EQ(reports.back().total, body.size());
  EXPECT_DOUBLE_EQ(reports.back().fraction, 1.0);
  EXPECT_EQ(download.progress().bytes, body.size());
}

// Several times the memory the body passes through on its way to the disk, so the buffers are
// reused while earlier ones are still being written.
TEST(Download, ALargeBodyArrivesWholeAndInOrder) {
  FaultServer server;
  std::string body(9 * 1024 * 1024 + 123, '\0');
  // The pattern repeats every 1792 bytes (7 * 256), which divides no power of two. Swapped or
  // repeated blocks of a power-of-two size would therefore change the bytes, which a shorter
  // pattern such as one of 256 could hide.
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 131 / 7 % 256);
  server.Set("/big.zip", Answer(body));
  TempDir dir;
  auto request = Request(server.Url("/big.zip"), dir / "big.zip");
  request.expectedSize = body.size();
  request.expectedSha256 = Sha256Hex(body);
  auto finished = DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  EXPECT_TRUE(ReadFile(dir / "big.zip") == body);
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"big.zip"});
}

// The file size limit cuts the temporary file short, as a full disk would.
TEST(Download, AWriteThatFailsKeepsTheStoredFile) {
  FaultServer server;
  server.Set("/big.zip", Answer(Body(6 * 1024 * 1024)));
  TempDir dir;
  WriteFile(dir / "book.zip", kOld);

  // Declared outside the block so the result outlives the limit.
  testing::FinishedDownload finished;
  {
    // The block confines the limit to the download. At 1048577 bytes the 6 MiB body fails partway
    // through, after a good part of it has been written.
    testing::FileSizeLimit limit(1024 * 1024 + 1);
    finished = DownloadToEnd(Request(server.Url("/big.zip"), dir / "book.zip"));
  }

  EXPECT_EQ(finished.result.status, DownloadStatus::kFileError) << finished.result.message;
  EXPECT_THAT(finished.result.message, StartsWith("cannot write the temporary file "));
  EXPECT_THAT(finished.result.message, EndsWith(": File too large"));
  EXPECT_EQ(ReadFile(dir / "book.zip"), kOld);
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});
}

// Fails at two different steps, making the temporary and moving it into place, and compares the
// whole message, path and system text included.
TEST(Download, AFileErrorNamesTheSystemsReason) {
  FaultServer server;
  server.Set("/book.zip", Answer("zip bytes"));
  TempDir dir;
  // A plain file stands where the destination's folder should be, so no temporary can be made
  // beneath it.
  WriteFile(dir / "file", "in the way");
  // Makes book.zip a folder with something in it. The body arrives whole, and only the final
  // replacement fails.
  WriteFile(dir / "folder" / "book.zip" / "inside", "kept");
  const struct {
    const char* name;
    std::filesystem::path destination;
    std::string message;
  } cases[] = {
      {"no folder for the temporary", dir / "file" / "book.zip",
       "cannot create a temporary file in " + (dir / "file").string() + ": Not a directory"},
      {"a folder at the destination", dir / "folder" / "book.zip",
       "cannot replace " + (dir / "folder" / "book.zip").string() + ": Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto finished = DownloadToEnd(Request(server.Url("/book.zip"), c.destination));
    EXPECT_EQ(finished.result.status, DownloadStatus::kFileError);
    EXPECT_EQ(finished.result.message, c.message);
  }
  EXPECT_EQ(ReadFile(dir / "file"), "in the way");
  // The temporary had already been written when the replacement failed, so its absence shows that
  // this late failure cleans up too.
  EXPECT_EQ(FolderContents(dir / "folder"), std::vector<std::string>{"book.zip"});
  EXPECT_EQ(ReadFile(dir / "folder" / "book.zip" / "inside"), "kept");
}

// What another run keeps at the destination stays as it is; the body is the caller's to use.
TEST(Download, AKeptBodyStaysInATemporaryOfItsOwn) {
  FaultServer server;
  server.Set("/book.zip", Answer("zip bytes"));
  server.Set("/missing", Status(404));
  TempDir dir;
  WriteFile(dir / "book.zip", kOld);
  auto request = Request(server.Url("/book.zip"), dir / "book.zip");
  request.keepTemporary = true;

  auto finished = DownloadToEnd(request);
  ASSERT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  const auto& kept = finished.result.temporary;
  EXPECT_EQ(kept.parent_path(), dir.path());
  // The process id in the name keeps two runs that share a folder apart.
  EXPECT_THAT(kept.filename().string(), StartsWith(".tales-tmp-" + std::to_string(getpid()) + "-"));
  EXPECT_EQ(ReadFile(kept), "zip bytes");
  EXPECT_EQ(ReadFile(dir / "book.zip"), kOld);
  // The caller owns a kept temporary and has to remove it. This must come before finished is
  // assigned again, because kept refers to the path inside it.
  std::filesystem::remove(kept);

  // Asking to keep the body changes nothing for a failed download: it reports an empty path and
  // leaves no file.
  auto missing = request;
  missing.url = server.Url("/missing");
  finished = DownloadToEnd(missing);
  EXPECT_EQ(finished.result.status, DownloadStatus::kHttpError);
  EXPECT_TRUE(finished.result.temporary.empty());
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});

  // Destroyed before its completion could run, it leaves nothing once the queue drains.
  MainThreadQueue queue;
  {
    Download download(queue, request);
    // Time for the small body to arrive. Nothing drains the queue meanwhile, so the completion
    // cannot have handed the temporary to anyone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  queue.Drain();
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});
  EXPECT_EQ(ReadFile(dir / "book.zip"), kOld);
}

TEST(Download, RedirectsAreFollowedWithinTheLimit) {
  FaultServer server;
  // A relative target is resolved against the folder of the current URL: v2/book.zip from
  // /books/latest becomes /books/v2/book.zip. The next one starts with a slash and so replaces the
  // whole path.
  server.Set("/books/latest", Redirect(302, "v2/book.zip"));
  server.Set("/books/v2/book.zip", Redirect(301, "/final.zip"));
  server.Set("/final.zip", Answer("zip bytes"));
  TempDir dir;
  auto request = Request(server.Url("/books/latest"), dir / "book.zip");
  auto finished = DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  EXPECT_EQ(ReadFile(dir / "book.zip"), "zip bytes");

  // The chain has two redirects. With one allowed, the 302 is followed and the 301 after it ends
  // the download as an HTTP error, so /final.zip keeps its count of 1 from the first run.
  request.maxRedirects = 1;
  finished = DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kHttpError);
  EXPECT_EQ(server.RequestCount("/final.zip"), 1);
}

TEST(Download, CancelDuringASlowBodyKeepsTheStoredFile) {
  FaultServer server;
  server.Set("/slow", Answer(Body(2000), Fault::kTrickle));
  TempDir dir;
  WriteFile(dir / "book.zip", kOld);
  MainThreadQueue queue;
  std::optional<DownloadResult> completion;
  Download download(
      queue, Request(server.Url("/slow"), dir / "book.zip"),
      [&](const DownloadProgress& progress) {
        // Cancels from within a handler, once some of the body has arrived. The handler can name
        // download because it runs during the drain, after the constructor has returned.
        if (progress.bytes > 0) download.Cancel();
      },
      [&](const DownloadResult& result) { completion = result; });
  ASSERT_TRUE(testing::DrainUntil(queue, [&] { return completion.has_value(); }));
  EXPECT_EQ(completion->status, DownloadStatus::kCancelled);
  // Shows that the cancel took effect mid-body rather than after the last byte.
  EXPECT_LT(completion->bytes, 2000u);
  EXPECT_EQ(ReadFile(dir / "book.zip"), kOld);
  EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"book.zip"});
}

TEST(Download, DestroyedDownloadCallsNoHandlerAndLeavesNoFile) {
  FaultServer server;
  server.Set("/slow", Answer(Body(2000), Fault::kTrickle));
  TempDir dir;
  MainThreadQueue queue;
  int calls = 0;
  {
    Download download(
        queue, Request(server.Url("/slow"), dir / "book.zip"),
        [&](const DownloadProgress&) { ++calls; }, [&](const DownloadResult&) { ++calls; });
    // Waits for the first bytes, so the download is destroyed in the middle of a body.
    ASSERT_TRUE(testing::DrainUntil(queue, [&] { return download.progress().bytes > 0; }));
  }
  // Progress handlers may have run during the wait; only calls made after the destruction count.
  calls = 0;
  queue.Drain();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FolderContents(dir.path()).empty());
}

// The same self-signed certificate is refused by default and accepted once the request names it as
// a certificate authority.
TEST(Download, HttpsNeedsATrustedCertificate) {
  TempDir dir;
  testing::WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem");
  httplib::SSLServer server((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/book.zip", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("secure bytes", "application/zip");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  // Requests may start only when the server is listening on its own thread.
  while (!server.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto url = "https://127.0.0.1:" + std::to_string(port) + "/book.zip";
  // The connection fails before any HTTP answer is taken, so this is a network error and nothing
  // is stored.
  auto untrusted = DownloadToEnd(Request(url, dir / "out" / "book.zip"));
  EXPECT_EQ(untrusted.result.status, DownloadStatus::kNetworkError);
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "book.zip"));

  auto request = Request(url, dir / "out" / "book.zip");
  request.caCertificates = dir / "cert.pem";
  auto trusted = DownloadToEnd(request);
  EXPECT_EQ(trusted.result.status, DownloadStatus::kOk) << trusted.result.message;
  EXPECT_EQ(ReadFile(dir / "out" / "book.zip"), "secure bytes");

  // The thread must be joined before it goes out of scope, or the program terminates. That is why
  // the checks since its start are EXPECT, which carries on, and not ASSERT, which would return
  // early.
  server.stop();
  serving.join();
}

}  // namespace
}  // namespace tales::net
