#pragma once
// The download both bundle loaders run: it waits until the bundle cache is ready, asks it for
// the bundle and shows the whole-number percentage in the loader's progress text each frame
// until the request is done, then "100%". What failed, and what the loader does with the
// bundle, stays with each loader.

#include <cstdint>
#include <memory>
#include <string>

#include "delivery/bundles.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "ui/widgets.h"

namespace tales {

// Awaited inside the loader's routine; `request` holds the finished request at its end.
Routine DownloadBundle(AssetBundleCache& cache, const std::string& url, std::uint32_t version,
                       const ComponentRef<Text>& progress,
                       std::shared_ptr<BundleWebRequest>& request);

}  // namespace tales
