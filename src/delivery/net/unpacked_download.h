#pragma once
// A zip archive downloaded and unpacked into a folder of the cache. The archive lands in a
// temporary file and is checked as the downloader checks it; its entries are unpacked from the
// body as it arrives (see ZipStreamUnpack), or from the file afterwards on a worker thread, into
// a fresh folder that takes the place of the destination only when whole and checked. An archive
// whose entries declare more than its allowance (below) is refused before anything is unpacked, as
// is one that would not fit on the disk. The archive itself is removed afterwards, whatever
// happened.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/errors.h"
#include "delivery/net/background_task.h"
#include "delivery/net/downloader.h"
#include "delivery/net/zip_archive.h"
#include "delivery/net/zip_stream_unpack.h"

namespace tales::net {

// An archive may unpack to this many times the bytes downloaded, or to the floor when that is
// more, so that small archives of text, which pack well, are not refused.
inline constexpr std::uint64_t kMaxUnpackFactor = 32;
inline constexpr std::uint64_t kUnpackFloorBytes = std::uint64_t{16} << 20;

struct UnpackOutcome {
  DownloadResult download;
  Result<void> unpacked;  // fails with why the archive could not be unpacked
  bool ok() const { return download.status == DownloadStatus::kOk && unpacked.ok(); }
  // One line for logs and operation errors.
  std::string Message() const;
  // Whether it failed because the device had no room for the archive or what it unpacks to.
  bool NoRoom() const;
};

class UnpackedDownload {
 public:
  // Extra check of the archive, as its download measured it, before it is unpacked (on the
  // worker): fails with why not to go on.
  using ArchiveCheck = std::function<Result<void>(const DownloadResult& download)>;
  using CompletionHandler = std::function<void(const UnpackOutcome&)>;

  // The archive is kept in a temporary file beside `request.destination` while it is unpacked.
  // Handlers run inside queue.Drain(); the completion exactly once, last.
  UnpackedDownload(MainThreadQueue& queue, DownloadRequest request, std::filesystem::path folder,
                   Download::ProgressHandler onProgress, CompletionHandler onComplete,
                   ArchiveCheck check = nullptr, ZipLimits limits = {});
  // Cancels the download or stops the unpack and waits for the workers; no handler runs
  // afterwards, and the destination is left as it was unless the unpack had already ended.
  ~UnpackedDownload();
  UnpackedDownload(const UnpackedDownload&) = delete;
  UnpackedDownload& operator=(const UnpackedDownload&) = delete;

  void Cancel() { download_->Cancel(); }

 private:
  void Downloaded(const DownloadResult& result);

  MainThreadQueue& queue_;
  std::filesystem::path archive_;  // once downloaded
  std::filesystem::path folder_;
  CompletionHandler onComplete_;
  ArchiveCheck check_;
  ZipLimits limits_;
  std::shared_ptr<ZipStreamUnpack> stream_;
  std::unique_ptr<Download> download_;
  std::unique_ptr<BackgroundTask> unpack_;
};

}  // namespace tales::net
