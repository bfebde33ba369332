#pragma once
// Runs one download to its end the way a frame loop would: by draining a main-thread queue.

#include <vector>

#include "delivery/net/downloader.h"

namespace tales::testing {

struct FinishedDownload {
  net::DownloadResult result;
  std::vector<net::DownloadProgress> progress;  // every report, in the order delivered
};

FinishedDownload DownloadToEnd(net::DownloadRequest request);

// Drains the queue until `done` holds; false if it still does not after a generous while.
bool DrainUntil(MainThreadQueue& queue, const std::function<bool()>& done);

}  // namespace tales::testing
