#include "delivery/net/unpacked_download.h"

#include <utility>

namespace tales::net {

std::string UnpackOutcome::Message() const {
  if (download.status != DownloadStatus::kOk)
    return std::string(DownloadStatusName(download.status)) + ": " + download.message;
  if (!unpackError.empty()) return "unusable archive: " + unpackError;
  return "ok";
}

UnpackedDownload::UnpackedDownload(MainThreadQueue& queue, DownloadRequest request,
                                   std::filesystem::path folder,
                                   Download::ProgressHandler onProgress,
                                   CompletionHandler onComplete, ArchiveCheck check,
                                   ZipLimits limits)
    : queue_(queue),
      archive_(request.destination),
      folder_(std::move(folder)),
      onComplete_(std::move(onComplete)),
      check_(std::move(check)),
      limits_(limits) {
  // The unpacked folder is what stays, and the extraction makes that durable.
  request.durable = false;
  download_ =
      std::make_unique<Download>(queue, std::move(request), std::move(onProgress),
                                 [this](const DownloadResult& result) { Downloaded(result); });
}

UnpackedDownload::~UnpackedDownload() {
  download_.reset();
  unpack_.reset();
  std::error_code ignored;
  std::filesystem::remove(archive_, ignored);
}

void UnpackedDownload::Downloaded(const DownloadResult& result) {
  if (result.status != DownloadStatus::kOk) {
    // A copy: the handler may destroy this object.
    auto handler = onComplete_;
    handler({result, {}});
    return;
  }
  unpack_ = std::make_unique<BackgroundTask>(
      queue_,
      [archive = archive_, folder = folder_, check = check_, limits = limits_] {
        std::string error = check ? check(archive) : std::string();
        if (error.empty()) {
          auto reader = ZipReader::Open(archive, &error, limits);
          if (reader && !reader->ExtractAll(folder, &error) && error.empty())
            error = "cannot unpack";
        }
        std::error_code ignored;
        std::filesystem::remove(archive, ignored);
        return error;
      },
      [this, result](const std::string& error) {
        auto handler = onComplete_;
        handler({result, error});
      });
}

}  // namespace tales::net
