/*
 * Fetches a bundle as a routine the caller awaits; its reference parameters are used again after
 * waits, so the caller's variables must outlive it.
 */
#include "content/bundle_download.h"

#include "content/percent.h"

namespace tales {

Routine DownloadBundle(AssetBundleCache& cache, const std::string& url, std::uint32_t version,
                       const ComponentRef<Text>& progress,
                       std::shared_ptr<BundleWebRequest>& request) {
  while (!cache.ready())
    co_await NextFrame();
  request = cache.GetAssetBundle(url, version, 0);
  while (!request->isDone()) {
    SetText(progress, WholePercent(request->downloadProgress()));
    co_await NextFrame();
  }
  SetText(progress, "100%");
}

}  // namespace tales
