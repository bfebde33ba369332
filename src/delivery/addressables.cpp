#include "delivery/addressables.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "delivery/content_catalog.h"
#include "delivery/kept_catalogues.h"
#include "delivery/net/downloader.h"
#include "delivery/net/unpacked_download.h"
#include "engine/engine.h"

namespace tales {

float ContentDownloadStatus::Percent() const {
  if (totalBytes <= 0) return isDone ? 1 : 0;
  return std::clamp(static_cast<float>(downloadedBytes) / static_cast<float>(totalBytes), 0.0f,
                    1.0f);
}

ContentDownloadStatus ContentOperation::GetDownloadStatus() const {
  ContentDownloadStatus status = download_;
  status.isDone = isDone();
  return status;
}

void ContentOperation::Completed(std::function<void()> callback) {
  callbacks_.push_back(std::move(callback));
  if (isDone() && schedule_) schedule_(*this);
}

// Where ended operations queue their callbacks, for the frame start after the one they ended
// in: the engine's main-thread queue, while the system lasts.
struct CallbackQueue {
  // Spelled out: clang before 16 does not make aggregates from parentheses.
  explicit CallbackQueue(MainThreadQueue& to) : queue(to) {}
  MainThreadQueue& queue;
};

// What the system does to the operations it hands out.
class ContentOperations {
 public:
  template <class Op>
  static std::shared_ptr<Op> Make(const std::shared_ptr<CallbackQueue>& callbacks) {
    auto op = std::make_shared<Op>();
    std::weak_ptr<CallbackQueue> weakCallbacks = callbacks;
    std::weak_ptr<Op> weakOp = op;
    op->schedule_ = [weakCallbacks, weakOp](ContentOperation&) {
      auto to = weakCallbacks.lock();
      std::shared_ptr<ContentOperation> self = weakOp.lock();
      if (to && self) to->queue.Post([self] { RunCallbacks(*self); });
    };
    return op;
  }

  static void End(ContentOperation& op, OperationStatus status, std::string error = {}) {
    op.status_ = status;
    op.error_ = std::move(error);
    if (op.schedule_) op.schedule_(op);
  }

  template <class T>
  static void SetResult(ContentResult<T>& op, T value) {
    op.result_ = std::move(value);
  }

  static ContentDownloadStatus& Download(ContentOperation& op) { return op.download_; }

  static void RunCallbacks(ContentOperation& op) {
    auto callbacks = std::move(op.callbacks_);
    op.callbacks_.clear();
    for (auto& callback : callbacks) {
      try {
        callback();
      } catch (const std::exception& failure) {
        Log(std::string("Content operation callback failed: ") + failure.what());
      }
    }
  }
};

namespace {

using addressables::BundleInfo;
using addressables::KeyInfo;

constexpr const char* kCatalogueName = "catalog.json";

// A bundle on its way into the cache, shared by every operation that needs it.
struct BundleFetch {
  std::uint64_t bytes = 0;
  std::vector<std::function<void(std::uint64_t bytes)>> watchers;
  std::vector<std::function<void(const std::string& error)>> waiters;
  std::unique_ptr<net::UnpackedDownload> transfer;
};

// The missing bundles of one operation.
struct BundleJob {
  std::shared_ptr<ContentOperation> op;
  std::map<std::string, std::uint64_t> bytes;  // by digest
  std::size_t remaining = 0;
  std::string error;  // the first failure
  std::function<void(const std::string& error)> done;
};

}  // namespace

struct Addressables::Impl {
  Impl(Engine& running, std::optional<AddressablesSettings> given)
      : engine(running), queue(running.mainThread()), settings(std::move(given)) {
    // Earlier copies in "catalogues", named by the server's address, are left as they are.
    if (settings)
      kept.emplace(settings->cacheFolder / "sources",
                   settings->source.empty() ? settings->server.url : settings->source,
                   settings->maxCatalogueBytes);
  }

  void WithCatalogue(std::function<void()> then);
  void CatalogueFetched(const net::DownloadResult& result);
  // The key, or none with the operation failed.
  std::optional<KeyInfo> FindKey(const std::string& key, ContentOperation& op);
  bool IsCached(const BundleInfo& bundle) const;
  std::int64_t MissingBytes(const KeyInfo& key) const;
  void EnsureBundles(const KeyInfo& key, const std::shared_ptr<ContentOperation>& op,
                     std::function<void(const std::string& error)> done);
  void Join(const BundleInfo& bundle, const std::shared_ptr<BundleJob>& job);
  void Settle(BundleJob& job, const std::string& digest, std::uint64_t size,
              const std::string& error);
  // Ends the operation at the first frame start that finds the engine's load done.
  void Watch(SceneHandle op, std::shared_ptr<SceneLoadOperation> load);

  std::filesystem::path BundleFolder(const std::string& digest) const {
    return settings->cacheFolder / "bundles" / digest;
  }

  Engine& engine;
  MainThreadQueue& queue;  // the engine's, which outlives the transfers that post to it
  std::shared_ptr<CallbackQueue> callbacks = std::make_shared<CallbackQueue>(queue);
  std::optional<AddressablesSettings> settings;
  std::optional<addressables::KeptCatalogues> kept;  // when set up

  std::optional<addressables::Catalogue> catalogue;
  bool catalogueFresh = false;  // fetched from the server during this run
  std::vector<std::function<void()>> catalogueWaiters;
  std::unique_ptr<net::Download> catalogueFetch;

  std::map<std::string, std::unique_ptr<BundleFetch>> fetches;  // by digest
};

void Addressables::Impl::WithCatalogue(std::function<void()> then) {
  if (!settings || catalogueFresh) {
    queue.Post(std::move(then));
    return;
  }
  catalogueWaiters.push_back(std::move(then));
  if (catalogueFetch) return;
  auto request = net::RequestFor(settings->server, kCatalogueName, kept->Destination());
  if (!request) {
    net::DownloadResult unusable;
    unusable.status = net::DownloadStatus::kNetworkError;
    unusable.message = "unusable content address " + settings->server.url;
    queue.Post([this, unusable] { CatalogueFetched(unusable); });
    return;
  }
  request->maxBytes = settings->maxCatalogueBytes;
  // The kept copy is replaced only by a catalogue that reads.
  request->keepTemporary = true;
  catalogueFetch = std::make_unique<net::Download>(
      queue, std::move(*request), nullptr,
      [this](const net::DownloadResult& result) { CatalogueFetched(result); });
}

void Addressables::Impl::CatalogueFetched(const net::DownloadResult& result) {
  // Ends here, inside its own completion, which the downloader allows.
  auto fetch = std::move(catalogueFetch);
  std::string problem;
  if (result.status == net::DownloadStatus::kOk) {
    Result<addressables::Catalogue> fresh = kept->Take(result.temporary);
    if (fresh) {
      catalogue = std::move(*fresh);
      catalogueFresh = true;
    } else {
      problem = "unusable catalogue: " + fresh.error();
    }
  } else {
    problem = std::string(net::DownloadStatusName(result.status)) + ": " + result.message;
  }
  if (!problem.empty()) {
    // Whichever copy lists a key with its bundles in the cache opens it.
    if (!catalogue)
      catalogue = kept->Offline([this](const KeyInfo& key) { return MissingBytes(key) == 0; });
    Log("Content catalogue not fetched (" + problem + ")" +
        (catalogue ? "; using the copy kept from an earlier run" : ""));
  }
  auto waiters = std::move(catalogueWaiters);
  catalogueWaiters.clear();
  for (auto& waiter : waiters)
    waiter();
}

std::optional<KeyInfo> Addressables::Impl::FindKey(const std::string& key, ContentOperation& op) {
  if (!settings) {
    ContentOperations::End(op, OperationStatus::Failed, "content delivery is not set up");
    return std::nullopt;
  }
  if (!catalogue) {
    ContentOperations::End(op, OperationStatus::Failed, "no content catalogue");
    return std::nullopt;
  }
  auto it = catalogue->keys.find(key);
  if (it == catalogue->keys.end()) {
    ContentOperations::End(op, OperationStatus::Failed, "no content key " + key);
    return std::nullopt;
  }
  return it->second;
}

bool Addressables::Impl::IsCached(const BundleInfo& bundle) const {
  std::error_code error;
  return std::filesystem::is_directory(BundleFolder(bundle.sha256), error);
}

std::int64_t Addressables::Impl::MissingBytes(const KeyInfo& key) const {
  std::set<std::string> counted;
  std::int64_t bytes = 0;
  for (const BundleInfo& bundle : key.bundles)
    if (counted.insert(bundle.sha256).second && !IsCached(bundle))
      bytes += static_cast<std::int64_t>(bundle.size);
  return bytes;
}

void Addressables::Impl::EnsureBundles(const KeyInfo& key,
                                       const std::shared_ptr<ContentOperation>& op,
                                       std::function<void(const std::string& error)> done) {
  std::set<std::string> seen;
  std::vector<BundleInfo> missing;
  for (const BundleInfo& bundle : key.bundles)
    if (seen.insert(bundle.sha256).second && !IsCached(bundle)) missing.push_back(bundle);
  auto& status = ContentOperations::Download(*op);
  status = {};
  for (const BundleInfo& bundle : missing)
    status.totalBytes += static_cast<std::int64_t>(bundle.size);
  if (missing.empty()) {
    done("");
    return;
  }
  auto job = std::make_shared<BundleJob>();
  job->op = op;
  job->remaining = missing.size();
  job->done = std::move(done);
  for (const BundleInfo& bundle : missing)
    Join(bundle, job);
}

void Addressables::Impl::Join(const BundleInfo& bundle, const std::shared_ptr<BundleJob>& job) {
  auto& fetch = fetches[bundle.sha256];
  if (!fetch) {
    auto request = net::RequestFor(settings->server, bundle.url,
                                   settings->cacheFolder / "downloads" / (bundle.sha256 + ".zip"));
    if (!request) {
      fetches.erase(bundle.sha256);
      Settle(*job, bundle.sha256, bundle.size, "unusable bundle address " + bundle.url);
      return;
    }
    request->expectedSize = bundle.size;
    request->expectedSha256 = bundle.sha256;
    fetch = std::make_unique<BundleFetch>();
    auto digest = bundle.sha256;
    auto url = request->url;
    fetch->transfer = std::make_unique<net::UnpackedDownload>(
        queue, std::move(*request), BundleFolder(digest),
        [this, digest](const net::DownloadProgress& progress) {
          BundleFetch& running = *fetches[digest];
          running.bytes = progress.bytes;
          for (auto& watcher : running.watchers)
            watcher(progress.bytes);
        },
        [this, digest, url](const net::UnpackOutcome& outcome) {
          // Ends here, inside its own completion, which the transfer allows.
          auto node = fetches.extract(digest);
          std::string error = outcome.ok() ? "" : url + ": " + outcome.Message();
          if (!error.empty()) Log("Content download failed: " + error);
          for (auto& waiter : node.mapped()->waiters)
            waiter(error);
        });
  }
  auto digest = bundle.sha256;
  auto size = bundle.size;
  job->bytes[digest] = fetch->bytes;
  fetch->watchers.push_back([job, digest](std::uint64_t bytes) {
    job->bytes[digest] = bytes;
    std::int64_t sum = 0;
    for (const auto& [name, count] : job->bytes)
      sum += static_cast<std::int64_t>(count);
    ContentOperations::Download(*job->op).downloadedBytes = sum;
  });
  fetch->waiters.push_back(
      [this, job, digest, size](const std::string& error) { Settle(*job, digest, size, error); });
}

void Addressables::Impl::Settle(BundleJob& job, const std::string& digest, std::uint64_t size,
                                const std::string& error) {
  if (error.empty()) {
    job.bytes[digest] = size;
    std::int64_t sum = 0;
    for (const auto& [name, count] : job.bytes)
      sum += static_cast<std::int64_t>(count);
    ContentOperations::Download(*job.op).downloadedBytes = sum;
  } else if (job.error.empty()) {
    job.error = error;
  }
  if (--job.remaining == 0) job.done(job.error);
}

void Addressables::Impl::Watch(SceneHandle op, std::shared_ptr<SceneLoadOperation> load) {
  queue.Post([this, op, load] {
    if (!load->isDone()) {
      Watch(op, load);
    } else if (load->failed()) {
      ContentOperations::End(*op, OperationStatus::Failed, load->error());
    } else {
      ContentOperations::SetResult(*op, load->scene());
      ContentOperations::End(*op, OperationStatus::Succeeded);
    }
  });
}

Addressables::Addressables(Engine& engine) : impl_(std::make_unique<Impl>(engine, std::nullopt)) {}

Addressables::Addressables(Engine& engine, AddressablesSettings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

Addressables::~Addressables() = default;

SizeHandle Addressables::GetDownloadSize(const std::string& key) {
  auto op = ContentOperations::Make<ContentResult<std::int64_t>>(impl_->callbacks);
  impl_->WithCatalogue([impl = impl_.get(), op, key] {
    ContentOperations::SetResult<std::int64_t>(*op, -1);
    auto info = impl->FindKey(key, *op);
    if (!info) return;
    ContentOperations::SetResult(*op, impl->MissingBytes(*info));
    ContentOperations::End(*op, OperationStatus::Succeeded);
  });
  return op;
}

DownloadHandle Addressables::DownloadDependencies(const std::string& key) {
  auto op = ContentOperations::Make<ContentOperation>(impl_->callbacks);
  impl_->WithCatalogue([impl = impl_.get(), op, key] {
    auto info = impl->FindKey(key, *op);
    if (!info) return;
    impl->EnsureBundles(*info, op, [op](const std::string& error) {
      ContentOperations::End(
          *op, error.empty() ? OperationStatus::Succeeded : OperationStatus::Failed, error);
    });
  });
  return op;
}

SceneHandle Addressables::LoadScene(const std::string& key, LoadSceneMode mode, int priority) {
  auto op = ContentOperations::Make<ContentResult<SceneInfo>>(impl_->callbacks);
  impl_->WithCatalogue([impl = impl_.get(), op, key, mode, priority] {
    auto info = impl->FindKey(key, *op);
    if (!info) return;
    impl->EnsureBundles(*info, op, [impl, op, info, mode, priority](const std::string& error) {
      if (!error.empty()) {
        ContentOperations::End(*op, OperationStatus::Failed, error);
        return;
      }
      auto file = impl->BundleFolder(info->bundles.front().sha256) / info->sceneFile;
      std::error_code missing;
      if (!std::filesystem::is_regular_file(file, missing)) {
        ContentOperations::End(*op, OperationStatus::Failed,
                               "the bundle of " + info->sceneName + " holds no " + info->sceneFile);
        return;
      }
      impl->engine.RegisterScene({info->sceneName, info->scenePath, file, true},
                                 SceneOrigin::Content);
      impl->Watch(op, impl->engine.LoadSceneAsync(info->sceneName, mode, priority));
    });
  });
  return op;
}

UnloadHandle Addressables::UnloadScene(const SceneInfo& scene) {
  auto op = ContentOperations::Make<ContentOperation>(impl_->callbacks);
  impl_->queue.Post([impl = impl_.get(), op, id = scene.id] {
    if (impl->engine.UnloadSceneNow(id))
      ContentOperations::End(*op, OperationStatus::Succeeded);
    else
      ContentOperations::End(*op, OperationStatus::Failed, "the scene is not open");
  });
  return op;
}

}  // namespace tales
