#pragma once
// One download of a URL into a file, run on a worker thread. Progress and the outcome arrive
// through the main-thread queue; the destination changes only when the whole body arrived and
// matched what was expected, so a dropped or corrupt download leaves the old file as it was.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/main_thread_queue.h"

namespace tales::net {

enum class DownloadStatus {
  kOk,
  kHttpError,       // the server answered with a code other than 200 (see httpCode)
  kNetworkError,    // no connection, timeout, or the body ended before its announced length
  kSizeMismatch,    // the body's length is not the expected size, or passes the limit
  kDigestMismatch,  // the body's SHA-256 is not the expected one
  kCancelled,
  kFileError,  // the destination or its temporary file could not be written
};

// "ok", "http error", "network error", ... for log lines.
std::string_view DownloadStatusName(DownloadStatus status);

struct DownloadRequest {
  std::string url;  // http or https
  std::filesystem::path destination;
  std::optional<std::uint64_t> expectedSize;
  std::optional<std::string> expectedSha256;  // hexadecimal, either case
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds readTimeout{30'000};  // longest silence while a body arrives
  int maxRedirects = 5;
  std::uint64_t maxBytes = std::uint64_t{1} << 30;  // bound on a body of unknown size
  // Certificates (PEM) trusted for https besides the system's; empty for the system's only.
  std::filesystem::path caCertificates;
  // Off for a file that is read and removed at once: it need not wait to reach the disk.
  bool durable = true;
  // On: the destination is left alone, and the whole body stays in a temporary file of its own
  // beside it, named in the result, for the completion handler to use and remove. Two runs
  // fetching one file at once then never share it.
  bool keepTemporary = false;
  // Given every piece of the body in order, on a thread of the download's own, as the piece is
  // written; a body may still fail after its pieces were given.
  std::function<void(std::string_view)> onBody;
};

struct DownloadProgress {
  std::uint64_t bytes = 0;
  std::optional<std::uint64_t> total;  // the expected size, or the announced length
  double fraction = 0;                 // bytes / total, 0 while the total is unknown
};

struct DownloadResult {
  DownloadStatus status = DownloadStatus::kOk;
  int httpCode = 0;                 // the last HTTP code received, 0 when none arrived
  std::uint64_t bytes = 0;          // body bytes received
  std::string sha256;               // of the received body, when it arrived whole
  std::uint32_t crc32 = 0;          // the same
  std::string message;              // one line saying what happened
  std::error_code systemError;      // with kFileError, the system's reason when it gave one
  std::filesystem::path temporary;  // with keepTemporary, the file holding the whole body
};

struct DownloadState;

class Download {
 public:
  using ProgressHandler = std::function<void(const DownloadProgress&)>;
  using CompletionHandler = std::function<void(const DownloadResult&)>;

  // Starts at once. The handlers run inside queue.Drain() on the main thread; progress is
  // coalesced (one pending report at a time, carrying the latest count) and the completion comes
  // last, exactly once. The queue must outlive this object. A kept temporary whose completion
  // cannot run any more (the download was destroyed first) is removed when the queue drains.
  Download(MainThreadQueue& queue, DownloadRequest request, ProgressHandler onProgress = nullptr,
           CompletionHandler onComplete = nullptr);
  // Cancels a running download and waits for its worker; no handler runs afterwards.
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  // Any thread. A running download ends with kCancelled and leaves the destination alone.
  void Cancel();

  // Main thread: what the handlers have been given so far.
  const DownloadProgress& progress() const;
  const std::optional<DownloadResult>& result() const;
  bool done() const { return result().has_value(); }

 private:
  std::shared_ptr<DownloadState> shared_;
  std::thread worker_;
};

}  // namespace tales::net
