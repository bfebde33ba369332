#include "delivery/net/unpacked_download.h"

#include <algorithm>
#include <utility>

namespace tales::net {
namespace {

// Downloads are bounded to a few GiB, far from where the product could overflow.
std::uint64_t UnpackAllowance(std::uint64_t downloadedBytes) {
  return std::max(downloadedBytes * kMaxUnpackFactor, kUnpackFloorBytes);
}

Result<void> Unpack(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    ZipLimits limits, std::uint64_t downloadedBytes, const std::stop_token& stop) {
  auto reader = ZipReader::Open(archive, limits);
  if (!reader) return reader.failure();
  const std::uint64_t allowance = UnpackAllowance(downloadedBytes);
  if ((*reader)->unpackedSize() > allowance)
    return Failure{"unpacks to " + std::to_string((*reader)->unpackedSize()) +
                   " bytes, more than the " + std::to_string(allowance) + " allowed for " +
                   std::to_string(downloadedBytes) + " bytes downloaded"};
  return (*reader)->ExtractAll(folder, stop);
}

}  // namespace

std::string UnpackOutcome::Message() const {
  if (download.status != DownloadStatus::kOk)
    return std::string(DownloadStatusName(download.status)) + ": " + download.message;
  if (!unpacked) return "unusable archive: " + unpacked.error();
  return "ok";
}

UnpackedDownload::UnpackedDownload(MainThreadQueue& queue, DownloadRequest request,
                                   std::filesystem::path folder,
                                   Download::ProgressHandler onProgress,
                                   CompletionHandler onComplete, ArchiveCheck check,
                                   ZipLimits limits)
    : queue_(queue),
      folder_(std::move(folder)),
      onComplete_(std::move(onComplete)),
      check_(std::move(check)),
      limits_(limits) {
  // The unpacked folder is what stays, and the extraction makes that durable.
  request.durable = false;
  request.keepTemporary = true;
  download_ =
      std::make_unique<Download>(queue, std::move(request), std::move(onProgress),
                                 [this](const DownloadResult& result) { Downloaded(result); });
}

UnpackedDownload::~UnpackedDownload() {
  download_.reset();
  unpack_.reset();
  std::error_code ignored;
  if (!archive_.empty()) std::filesystem::remove(archive_, ignored);
}

void UnpackedDownload::Downloaded(const DownloadResult& result) {
  if (result.status != DownloadStatus::kOk) {
    // A copy: the handler may destroy this object.
    auto handler = onComplete_;
    handler({result, {}});
    return;
  }
  archive_ = result.temporary;
  unpack_ = std::make_unique<BackgroundTask>(
      queue_,
      // The body's length: the size the listing or the server declared, which the downloader
      // holds it to.
      [archive = archive_, folder = folder_, check = check_, limits = limits_,
       result](const std::stop_token& stop) {
        Result<void> unpacked = check ? check(result) : Result<void>();
        if (unpacked) unpacked = Unpack(archive, folder, limits, result.bytes, stop);
        std::error_code ignored;
        std::filesystem::remove(archive, ignored);
        return unpacked;
      },
      [this, result](const Result<void>& unpacked) {
        auto handler = onComplete_;
        handler({result, unpacked});
      });
}

}  // namespace tales::net
