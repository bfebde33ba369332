#include "delivery/net/unpacked_download.h"

#include <algorithm>
#include <utility>

#include "delivery/net/disk_room.h"

namespace tales::net {
namespace {

// Downloads are bounded to a few GiB, far from where the product could overflow.
std::uint64_t UnpackAllowance(std::uint64_t downloadedBytes) {
  return std::max(downloadedBytes * kMaxUnpackFactor, kUnpackFloorBytes);
}

// Puts in place what `stream` unpacked while the archive arrived, once the archive's directory
// agrees with it; otherwise unpacks the archive from its file.
Result<void> Unpack(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    ZipStreamUnpack& stream, ZipLimits limits, std::uint64_t downloadedBytes,
                    const std::stop_token& stop) {
  auto reader = ZipReader::Open(archive, limits);
  if (!reader) return reader.failure();
  const std::uint64_t allowance = UnpackAllowance(downloadedBytes);
  if ((*reader)->unpackedSize() > allowance)
    return Failure{"unpacks to " + std::to_string((*reader)->unpackedSize()) +
                   " bytes, more than the " + std::to_string(allowance) + " allowed for " +
                   std::to_string(downloadedBytes) + " bytes downloaded"};
  if (stream.Unpacked((*reader)->entries())) {
    // Gone before the sync, so its pages, never needed again, are not written to the disk.
    reader->reset();
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
    return stream.Place(stop);
  }
  stream.Discard();
  return (*reader)->ExtractAll(folder, stop);
}

}  // namespace

std::string UnpackOutcome::Message() const {
  if (download.status != DownloadStatus::kOk)
    return std::string(DownloadStatusName(download.status)) + ": " + download.message;
  if (!unpacked) return "unusable archive: " + unpacked.error();
  return "ok";
}

bool UnpackOutcome::NoRoom() const {
  if (download.status == DownloadStatus::kFileError) return IsLackOfRoom(download.systemError);
  return download.status == DownloadStatus::kOk && !unpacked &&
         IsLackOfRoom(unpacked.failure().code);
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
  // Bounded by what the largest body allowed may unpack to; the body's true length bounds it
  // again once it is known.
  stream_ = std::make_shared<ZipStreamUnpack>(
      folder_, limits_, UnpackAllowance(request.expectedSize.value_or(request.maxBytes)));
  request.onBody = [stream = stream_](std::string_view piece) { stream->Feed(piece); };
  download_ =
      std::make_unique<Download>(queue, std::move(request), std::move(onProgress),
                                 [this](const DownloadResult& result) { Downloaded(result); });
}

UnpackedDownload::~UnpackedDownload() {
  stream_->Stop();
  download_.reset();
  unpack_.reset();
  std::error_code ignored;
  if (!archive_.empty()) std::filesystem::remove(archive_, ignored);
}

void UnpackedDownload::Downloaded(const DownloadResult& result) {
  if (result.status != DownloadStatus::kOk) {
    stream_->Discard();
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
      [archive = archive_, folder = folder_, check = check_, limits = limits_, stream = stream_,
       result](const std::stop_token& stop) {
        Result<void> unpacked = check ? check(result) : Result<void>();
        if (unpacked) unpacked = Unpack(archive, folder, *stream, limits, result.bytes, stop);
        stream->Discard();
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
