/*
 * Fetches a body over HTTP on a worker thread and hands progress and the outcome to the main
 * thread through its queue. The worker runs a Transfer, which follows redirects itself, checks the
 * headers, streams the body into a temporary file and lets it replace the destination only after
 * size and digest match. Both threads share one reference-counted state, which queued callbacks
 * keep alive after the Download is gone. Cancelling sets a flag and stops the client in use, so a
 * blocked request ends early.
 */
#include "delivery/net/downloader.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <limits>
#include <mutex>
#include <utility>

#include "delivery/net/body_file.h"
#include "delivery/net/url.h"

namespace tales::net {

// Marks a missing total inside a plain atomic integer, which spares the two threads a lock around
// an optional.
constexpr std::uint64_t kUnknownTotal = std::numeric_limits<std::uint64_t>::max();
// A frame shows one report at most; posting more often only wakes the main thread for nothing.
constexpr std::chrono::milliseconds kProgressInterval{10};

// Held by the Download, its worker and each queued callback, so whichever finishes last frees it.
// Fields belong to one of three groups: atomics that cross threads, the client pointer guarded by
// clientMutex, and plain fields that only the main thread may touch once the worker has started.
struct DownloadState {
  explicit DownloadState(MainThreadQueue& mainQueue) : queue(mainQueue) {}

  MainThreadQueue& queue;

  // Written by the worker, read when a progress report runs.
  std::atomic<std::uint64_t> bytes{0};
  std::atomic<std::uint64_t> total{kUnknownTotal};
  // True from the posting of a report until it runs, which keeps at most one in the queue.
  std::atomic<bool> progressPending{false};

  std::atomic<bool> cancelled{false};
  std::mutex clientMutex;
  httplib::Client* client = nullptr;  // the connection in use, so Cancel can cut it

  // Main thread only.
  bool alive = true;
  Download::ProgressHandler onProgress;
  Download::CompletionHandler onComplete;
  DownloadProgress progress;
  std::optional<DownloadResult> result;
};

std::string_view DownloadStatusName(DownloadStatus status) {
  switch (status) {
    case DownloadStatus::kOk:
      return "ok";
    case DownloadStatus::kHttpError:
      return "http error";
    case DownloadStatus::kNetworkError:
      return "network error";
    case DownloadStatus::kSizeMismatch:
      return "size mismatch";
    case DownloadStatus::kDigestMismatch:
      return "digest mismatch";
    case DownloadStatus::kCancelled:
      return "cancelled";
    case DownloadStatus::kFileError:
      return "file error";
  }
  // Reached only by a value outside the enumeration; without a default label, compilers can warn
  // when a new status has no case.
  return "unknown";
}

namespace {

using Shared = std::shared_ptr<DownloadState>;

// Posts a report that reads the counters when it runs rather than when it is posted, so one queued
// report covers all the bytes that arrive meanwhile.
void ReportProgress(const Shared& shared) {
  if (shared->progressPending.exchange(true)) return;
  shared->queue.Post([shared] {
    // Cleared before the counters are read: bytes that arrive after the reading can then post a
    // report of their own instead of being missed.
    shared->progressPending = false;
    if (!shared->alive) return;
    DownloadProgress progress;
    progress.bytes = shared->bytes;
    if (auto total = shared->total.load(); total != kUnknownTotal) {
      progress.total = total;
      // An empty body counts as complete, which also avoids dividing zero by zero; 256 bytes of
      // 1024 give 0.25.
      progress.fraction =
          total == 0
              ? 1.0
              : std::min(1.0, static_cast<double>(progress.bytes) / static_cast<double>(total));
    }
    shared->progress = progress;
    // A copy, since the handler may destroy the download that owns it.
    if (auto handler = shared->onProgress) handler(progress);
  });
}

// Other 3xx codes, such as 304, name no new place to fetch from, so Accept treats them as HTTP
// errors.
bool IsRedirect(int code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

std::string Describe(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection:
      return "cannot connect";
    case httplib::Error::ConnectionTimeout:
      return "connection timed out";
    case httplib::Error::Read:
      return "connection lost or timed out";
    case httplib::Error::SSLConnection:
      return "TLS handshake failed";
    case httplib::Error::SSLServerVerification:
      return "server certificate not trusted";
    default:
      return httplib::to_string(error);
  }
}

std::string Lowercase(std::string text) {
  // The character goes through unsigned char because tolower is undefined for negative values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The worker's side of one download. Run opens the file and loops over addresses, Fetch makes one
// request, Accept and Receive judge the answer as it arrives, and Finish checks and places the
// file. In Accept and Receive an empty optional means carry on, and a result ends the transfer.
class Transfer {
 public:
  Transfer(Shared shared, DownloadRequest request)
      : shared_(std::move(shared)), request_(std::move(request)) {}

  DownloadResult Run() {
    auto url = ParseUrl(request_.url);
    if (!url) return Verdict(DownloadStatus::kNetworkError, "not an http or https address");
    // Opened once, before any request, so an unwritable destination fails without touching the
    // network.
    if (const Result<void> opened =
            body_.Open(request_.destination, request_.durable, request_.onBody);
        !opened)
      return FileVerdict(opened.failure());
    // With maxRedirects at 5, five redirects are followed and a sixth ends the download, after at
    // most six requests.
    for (int redirects = 0;; ++redirects) {
      location_.reset();
      auto result = Fetch(*url);
      if (!location_) return result;
      if (redirects == request_.maxRedirects)
        return Verdict(DownloadStatus::kHttpError,
                       "more than " + std::to_string(request_.maxRedirects) + " redirects");
      // A relative location is resolved against the address that sent it, not the one first
      // requested.
      auto next = ResolveLocation(*url, *location_);
      if (!next) return Verdict(DownloadStatus::kHttpError, "redirect to an unusable address");
      // Going down to http would give up the encryption and server check that the https address
      // asked for.
      if (url->scheme == "https" && next->scheme == "http")
        return Verdict(DownloadStatus::kHttpError, "redirect from https to http refused");
      url = std::move(next);
    }
  }

 private:
  // Fills the result by position, so the order here must follow the fields of DownloadResult. The
  // code and byte count are those reached so far, which lets failures report them too.
  DownloadResult Verdict(DownloadStatus status, std::string message) const {
    return {status, httpCode_, bytes_, {}, 0, std::move(message), {}, {}};
  }
  DownloadResult FileVerdict(const Failure& failure) const {
    DownloadResult result = Verdict(DownloadStatus::kFileError, failure.error);
    result.systemError = failure.code;
    return result;
  }

  // One request; leaves location_ set when the answer is a redirect.
  DownloadResult Fetch(const Url& url) {
    httplib::Client client(url.Origin());
    client.set_connection_timeout(request_.connectTimeout);
    client.set_read_timeout(request_.readTimeout);
    client.set_write_timeout(request_.readTimeout);
    // Run follows redirects instead, since it has to count them and refuse a step down to http.
    client.set_follow_location(false);
    client.set_url_encode(false);
    // Together with the identity encoding asked for below, this keeps the bytes as sent, so the
    // size and digest checks apply to what the server holds.
    client.set_decompress(false);
    if (!request_.caCertificates.empty()) client.set_ca_cert_path(request_.caCertificates);
    {
      // The flag is tested and the client published under one lock. Cancel sets the flag before
      // taking that lock, so either this test sees it or Cancel finds the client to stop.
      std::lock_guard lock(shared_->clientMutex);
      if (shared_->cancelled) return Verdict(DownloadStatus::kCancelled, "cancelled");
      shared_->client = &client;
    }
    std::optional<DownloadResult> verdict;
    auto result = client.Get(
        url.target, {{"Accept-Encoding", "identity"}},
        [&](const httplib::Response& response) {
          verdict = Accept(response);
          // Returning false makes httplib abandon the request, so a redirect's own body never
          // reaches the file.
          return !verdict && !location_;
        },
        [&](const char* data, std::size_t size) {
          verdict = Receive(data, size);
          return !verdict;
        });
    {
      // The client is a local of this call, so the pointer must be cleared before it goes out of
      // scope; the lock makes this wait for a Cancel still using it.
      std::lock_guard lock(shared_->clientMutex);
      shared_->client = nullptr;
    }
    // An answer that has no body by its status (204, 304) never reached the handlers, and
    // must not pass for an empty file.
    if (!verdict && result && httpCode_ == 0) verdict = Accept(*result);
    // Comes before the error checks, because stopping at a redirect makes the request itself look
    // failed. Run ignores the empty result.
    if (location_) return {};
    if (verdict) return *verdict;
    // A stopped client reports an ordinary connection error, so the flag is checked before that
    // error is described.
    if (shared_->cancelled) return Verdict(DownloadStatus::kCancelled, "cancelled");
    if (result.error() != httplib::Error::Success)
      return Verdict(DownloadStatus::kNetworkError, Describe(result.error()) + Received());
    if (announced_ && bytes_ != *announced_)
      return Verdict(DownloadStatus::kNetworkError, "body ended early" + Received());
    return Finish();
  }

  // The status line and headers arrived; a verdict stops the transfer.
  std::optional<DownloadResult> Accept(const httplib::Response& response) {
    httpCode_ = response.status;
    if (IsRedirect(response.status)) {
      if (!response.has_header("Location"))
        return Verdict(DownloadStatus::kHttpError, "redirect without a location");
      location_ = response.get_header_value("Location");
      return std::nullopt;
    }
    if (response.status != 200)
      return Verdict(DownloadStatus::kHttpError, "HTTP " + std::to_string(response.status));
    announced_.reset();
    if (response.has_header("Content-Length")) {
      auto text = response.get_header_value("Content-Length");
      std::uint64_t length = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
      // The whole value must be a number that fits: "12x", an empty value and one past 64 bits are
      // all refused.
      if (error != std::errc() || end != text.data() + text.size())
        return Verdict(DownloadStatus::kNetworkError, "invalid Content-Length");
      announced_ = length;
    }
    // A wrong length is caught from the headers, before any of the body is fetched. An expected
    // size takes the place of maxBytes, so a file known to be larger than that limit can still be
    // downloaded.
    if (announced_ && request_.expectedSize && *announced_ != *request_.expectedSize)
      return Verdict(DownloadStatus::kSizeMismatch, "announced " + std::to_string(*announced_) +
                                                        " bytes, expected " +
                                                        std::to_string(*request_.expectedSize));
    if (announced_ && !request_.expectedSize && *announced_ > request_.maxBytes)
      return Verdict(DownloadStatus::kSizeMismatch,
                     "announced " + std::to_string(*announced_) + " bytes, more than the limit");
    shared_->total =
        request_.expectedSize ? *request_.expectedSize : announced_.value_or(kUnknownTotal);
    ReportProgress(shared_);
    return std::nullopt;
  }

  std::optional<DownloadResult> Receive(const char* data, std::size_t size) {
    if (shared_->cancelled) return Verdict(DownloadStatus::kCancelled, "cancelled");
    auto limit = request_.expectedSize.value_or(request_.maxBytes);
    // bytes_ never passes the limit, so the subtraction cannot wrap, as adding size to bytes_
    // could. With a limit of 100 and 90 received, a piece of 10 fits and one of 11 ends the
    // transfer.
    if (size > limit - bytes_)
      return Verdict(DownloadStatus::kSizeMismatch,
                     "body longer than " + std::to_string(limit) + " bytes");
    if (const Result<void> appended = body_.Append(data, size); !appended)
      return FileVerdict(appended.failure());
    // Counted only once the piece is written, so a failed write leaves it out.
    bytes_ += size;
    shared_->bytes = bytes_;
    if (auto now = std::chrono::steady_clock::now(); now - lastReport_ >= kProgressInterval) {
      lastReport_ = now;
      ReportProgress(shared_);
    }
    return std::nullopt;
  }

  // The whole body is in the temporary file: check it, then let it replace the destination.
  DownloadResult Finish() {
    // Not held to the interval, so the final count is reported even when the last pieces came
    // within it.
    ReportProgress(shared_);
    if (request_.expectedSize && bytes_ != *request_.expectedSize)
      return Verdict(DownloadStatus::kSizeMismatch, "received " + std::to_string(bytes_) +
                                                        " bytes, expected " +
                                                        std::to_string(*request_.expectedSize));
    const Result<std::string> written = body_.Finish();
    if (!written) return FileVerdict(written.failure());
    const auto& digest = *written;
    // Only the expected digest is lowered, so this relies on the file's digest being lower-case
    // hexadecimal.
    if (request_.expectedSha256 && Lowercase(*request_.expectedSha256) != digest)
      return Verdict(DownloadStatus::kDigestMismatch,
                     "SHA-256 " + digest + ", expected " + Lowercase(*request_.expectedSha256));
    // The last look at the flag before the file is kept or replaces the destination; a cancel
    // after this point no longer changes the outcome.
    if (shared_->cancelled) return Verdict(DownloadStatus::kCancelled, "cancelled");
    auto result = Verdict(DownloadStatus::kOk, "ok");
    result.sha256 = digest;
    result.crc32 = body_.crc32();
    if (request_.keepTemporary) {
      Result<std::filesystem::path> kept = body_.Keep(request_.durable);
      if (!kept) return FileVerdict(kept.failure());
      result.temporary = std::move(*kept);
    } else if (const Result<void> committed = body_.Commit(request_.destination, request_.durable);
               !committed) {
      return FileVerdict(committed.failure());
    }
    return result;
  }

  // Ends a message with, for example, " after 300 of 1000 bytes", or " after 300 bytes" when no
  // length was announced.
  std::string Received() const {
    return " after " + std::to_string(bytes_) +
           (announced_ ? " of " + std::to_string(*announced_) : std::string()) + " bytes";
  }

  Shared shared_;
  DownloadRequest request_;
  BodyFile body_;
  std::chrono::steady_clock::time_point lastReport_;
  int httpCode_ = 0;
  std::uint64_t bytes_ = 0;
  std::optional<std::uint64_t> announced_;
  // Set by Accept on a redirect and cleared by Run before each request; it tells Run whether to go
  // round again.
  std::optional<std::string> location_;
};

}  // namespace

Download::Download(MainThreadQueue& queue, DownloadRequest request, ProgressHandler onProgress,
                   CompletionHandler onComplete)
    : shared_(std::make_shared<DownloadState>(queue)) {
  shared_->onProgress = std::move(onProgress);
  shared_->onComplete = std::move(onComplete);
  // Started last, once the handlers are in place. The thread captures the state and never the
  // Download itself, whose address the queued callbacks therefore do not need.
  worker_ = std::thread([shared = shared_, request = std::move(request)]() mutable {
    auto result = Transfer(shared, std::move(request)).Run();
    shared->queue.Post([shared, result = std::move(result)] {
      // Nobody is left to take over a kept temporary file, so it is removed here.
      if (!shared->alive) {
        std::error_code ignored;
        if (!result.temporary.empty()) std::filesystem::remove(result.temporary, ignored);
        return;
      }
      // Stored before the handler runs, so done() and result() already hold inside it. The handler
      // is copied because it may destroy the Download, which clears the stored one.
      shared->result = result;
      if (auto handler = shared->onComplete) handler(result);
    });
  });
}

// Belongs on the main thread, where the queued callbacks read alive without a lock. Joining comes
// before the rest, so the worker has posted its completion by then; callbacks still queued find
// alive false. Clearing the handlers frees what they captured without waiting for the queue to
// drain.
Download::~Download() {
  Cancel();
  worker_.join();
  shared_->alive = false;
  shared_->onProgress = nullptr;
  shared_->onComplete = nullptr;
}

void Download::Cancel() {
  // Set before the lock is taken, so a request not yet started sees it even when there is no
  // client to stop.
  shared_->cancelled = true;
  std::lock_guard lock(shared_->clientMutex);
  if (shared_->client != nullptr) shared_->client->stop();
}

const DownloadProgress& Download::progress() const {
  return shared_->progress;
}

const std::optional<DownloadResult>& Download::result() const {
  return shared_->result;
}

}  // namespace tales::net
