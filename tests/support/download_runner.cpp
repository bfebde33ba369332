/*
 * Runs a download on the calling thread's queue until it reports its end, collecting its progress
 * and result on the way.
 */
#include "support/download_runner.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tales::testing {

bool DrainUntil(MainThreadQueue& queue, const std::function<bool()>& done) {
  // Only a guard against a hang; the work itself finishes far sooner.
  auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The wait is kept short so that the condition and the deadline are looked at again even when
    // no task arrives.
    queue.WaitForTask(std::chrono::milliseconds(50));
    queue.Drain();
  }
  return true;
}

FinishedDownload DownloadToEnd(net::DownloadRequest request) {
  // Declared before the download, so the queue outlives it.
  MainThreadQueue queue;
  FinishedDownload finished;
  net::Download download(
      queue, std::move(request),
      [&](const net::DownloadProgress& progress) { finished.progress.push_back(progress); },
      [&](const net::DownloadResult& result) { finished.result = result; });
  EXPECT_TRUE(DrainUntil(queue, [&] { return download.done(); })) << "download never ended";
  return finished;
}

}  // namespace tales::testing
