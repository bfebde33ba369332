#include "delivery/addressables.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "delivery/cache_budget.h"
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

  static void End(ContentOperation& op, OperationStatus status, std::string error = {},
                  bool noRoom = false) {
    op.status_ = status;
    op.error_ = std::move(error);
    op.noRoom_ = noRoom;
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

// How bringing bundles into the cache ended: no error when it succeeded.
struct Fetched {
  std::string error;
  bool noRoom = false;  // the device had no room for it
};

// A bundle on its way into the cache, shared by every operation that needs it.
struct BundleFetch {
  std::uint64_t bytes = 0;
  std::vector<std::function<void(std::uint64_t bytes)>> watchers;
  std::vector<std::function<void(const Fetched& outcome)>> waiters;
  std::unique_ptr<net::UnpackedDownload> transfer;
};

// The missing bundles of one operation.
struct BundleJob {
  std::shared_ptr<ContentOperation> op;
  std::map<std::string, std::uint64_t> bytes;  // by digest
  std::size_t remaining = 0;
  Fetched outcome;  // the first failure
  std::function<void(const Fetched& outcome)> done;
};

// The bundles of operations under way, kept from the cache's collection while a pin holds them.
using PinCounts = std::map<std::string, int>;

class BundlePin {
 public:
  BundlePin(std::shared_ptr<PinCounts> counts, std::vector<std::string> digests)
      : counts_(std::move(counts)), digests_(std::move(digests)) {
    for (const std::string& digest : digests_)
      ++(*counts_)[digest];
  }
  ~BundlePin() {
    for (const std::string& digest : digests_)
      if (--(*counts_)[digest] == 0) counts_->erase(digest);
  }
  BundlePin(const BundlePin&) = delete;
  BundlePin& operator=(const BundlePin&) = delete;

  const std::vector<std::string>& digests() const { return digests_; }

 private:
  std::shared_ptr<PinCounts> counts_;
  std::vector<std::string> digests_;
};

}  // namespace

struct Addressables::Impl {
  Impl(Engine& running, std::optional<AddressablesSettings> given)
      : engine(running), queue(running.mainThread()), settings(std::move(given)) {
    // Earlier copies in "catalogues", named by the server's address, are left as they are.
    if (!settings) return;
    kept.emplace(settings->cacheFolder / "sources",
                 settings->source.empty() ? settings->server.url : settings->source,
                 settings->maxCatalogueBytes);
    CollectCache();
  }

  // Runs `then` once a catalogue that can answer for the key is at hand: the fresh one, or the
  // kept copies when they list the key with all its bundles in the cache. After a failed fetch
  // only a size query (which begins each request) tries again; the download and the load of
  // that request go on with what is at hand, so one tap waits for the network once.
  enum class Retry { kAfterFailure, kNo };
  void WithCatalogue(const std::string& key, Retry retry, std::function<void()> then);
  void FetchCatalogue();
  void CatalogueFetched(const net::DownloadResult& result);
  // The kept copies' listing, read once and again after the cache has changed.
  const std::optional<addressables::Catalogue>& Offline();
  // Whether the source's own kept copy lists the key with every bundle in the cache.
  bool OnDevice(const std::string& key);
  const addressables::Catalogue* Current() {
    return fresh ? &*fresh : Offline() ? &*Offline() : nullptr;
  }
  // The key as a size query held it for its request, else as the catalogue at hand lists it;
  // none with the operation failed.
  std::optional<KeyInfo> FindKey(const std::string& key, ContentOperation& op);
  bool IsCached(const BundleInfo& bundle) const;
  std::int64_t MissingBytes(const KeyInfo& key) const;
  void EnsureBundles(const KeyInfo& key, const std::shared_ptr<ContentOperation>& op,
                     std::function<void(const Fetched& outcome)> done);
  void Join(const BundleInfo& bundle, const std::shared_ptr<BundleJob>& job);
  void Settle(BundleJob& job, const std::string& digest, std::uint64_t size,
              const Fetched& outcome);
  // Ends the operation at the first frame start that finds the engine's load done; the pin
  // holds the key's bundles until the scene is open.
  void Watch(SceneHandle op, std::shared_ptr<SceneLoadOperation> load,
             std::shared_ptr<BundlePin> pin);
  std::shared_ptr<BundlePin> Pin(const KeyInfo& key);
  // Removes what no catalogue names, then the least recently opened beyond the budget.
  void CollectCache();

  std::filesystem::path BundleFolder(const std::string& digest) const {
    return settings->cacheFolder / "bundles" / digest;
  }

  Engine& engine;
  MainThreadQueue& queue;  // the engine's, which outlives the transfers that post to it
  std::shared_ptr<CallbackQueue> callbacks = std::make_shared<CallbackQueue>(queue);
  std::optional<AddressablesSettings> settings;
  std::optional<addressables::KeptCatalogues> kept;  // when set up

  std::optional<addressables::Catalogue> fresh;  // fetched from the server during this run
  std::optional<addressables::Catalogue> offline;
  std::optional<addressables::Catalogue> ownKept;  // the source's copy among them
  bool offlineRead = false;
  bool catalogueFailed = false;  // the last fetch did not bring a catalogue
  // Listings a size query took from the kept copies, held for the download and the load that
  // follow it, so a catalogue arriving in between does not change the book under the request.
  std::map<std::string, KeyInfo> held;
  std::vector<std::function<void()>> catalogueWaiters;
  std::unique_ptr<net::Download> catalogueFetch;

  std::map<std::string, std::unique_ptr<BundleFetch>> fetches;  // by digest
  std::shared_ptr<PinCounts> pins = std::make_shared<PinCounts>();
  std::map<SceneId, std::vector<std::string>> openedScenes;  // the bundles each was opened from
  addressables::BundleSizes bundleSizes;
};

void Addressables::Impl::WithCatalogue(const std::string& key, Retry retry,
                                       std::function<void()> then) {
  const bool withinRequest = retry == Retry::kNo;
  if (!settings || fresh || (withinRequest && held.contains(key)) ||
      (withinRequest && catalogueFailed && !catalogueFetch)) {
    queue.Post(std::move(then));
    return;
  }
  FetchCatalogue();
  if (OnDevice(key)) {
    queue.Post(std::move(then));
    return;
  }
  catalogueWaiters.push_back(std::move(then));
}

bool Addressables::Impl::OnDevice(const std::string& key) {
  Offline();
  if (!ownKept) return false;
  auto listed = ownKept->keys.find(key);
  return listed != ownKept->keys.end() && MissingBytes(listed->second) == 0;
}

const std::optional<addressables::Catalogue>& Addressables::Impl::Offline() {
  if (!offlineRead) {
    // Whichever copy lists a key with its bundles in the cache opens it.
    offline = kept->Offline([this](const KeyInfo& key) { return MissingBytes(key) == 0; });
    ownKept = kept->Own();
    offlineRead = true;
  }
  return offline;
}

void Addressables::Impl::FetchCatalogue() {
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
    Result<addressables::Catalogue> taken = kept->Take(result.temporary);
    if (taken)
      fresh = std::move(*taken);
    else
      problem = "unusable catalogue: " + taken.error();
  } else {
    problem = std::string(net::DownloadStatusName(result.status)) + ": " + result.message;
  }
  catalogueFailed = !problem.empty();
  if (!problem.empty())
    Log("Content catalogue not fetched (" + problem + ")" +
        (Offline() ? "; using the copy kept from an earlier run" : ""));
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
  if (auto listing = held.find(key); listing != held.end()) return listing->second;
  const addressables::Catalogue* catalogue = Current();
  if (catalogue == nullptr) {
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
                                       std::function<void(const Fetched& outcome)> done) {
  std::set<std::string> seen;
  std::vector<BundleInfo> missing;
  for (const BundleInfo& bundle : key.bundles)
    if (seen.insert(bundle.sha256).second && !IsCached(bundle)) missing.push_back(bundle);
  auto& status = ContentOperations::Download(*op);
  status = {};
  for (const BundleInfo& bundle : missing)
    status.totalBytes += static_cast<std::int64_t>(bundle.size);
  if (missing.empty()) {
    done({});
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
      Settle(*job, bundle.sha256, bundle.size, {"unusable bundle address " + bundle.url});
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
          Fetched fetched;
          if (!outcome.ok()) {
            fetched = {url + ": " + outcome.Message(), outcome.NoRoom()};
            Log("Content download failed: " + fetched.error);
          } else {
            // The kept listing may now find this bundle in the cache.
            offlineRead = false;
          }
          // While the operations waiting for it still hold their bundles.
          CollectCache();
          for (auto& waiter : node.mapped()->waiters)
            waiter(fetched);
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
      [this, job, digest, size](const Fetched& outcome) { Settle(*job, digest, size, outcome); });
}

void Addressables::Impl::Settle(BundleJob& job, const std::string& digest, std::uint64_t size,
                                const Fetched& outcome) {
  if (outcome.error.empty()) {
    job.bytes[digest] = size;
    std::int64_t sum = 0;
    for (const auto& [name, count] : job.bytes)
      sum += static_cast<std::int64_t>(count);
    ContentOperations::Download(*job.op).downloadedBytes = sum;
  } else if (job.outcome.error.empty()) {
    job.outcome = outcome;
  }
  if (--job.remaining == 0) job.done(job.outcome);
}

void Addressables::Impl::Watch(SceneHandle op, std::shared_ptr<SceneLoadOperation> load,
                               std::shared_ptr<BundlePin> pin) {
  queue.Post([this, op, load, pin] {
    if (!load->isDone()) {
      Watch(op, load, pin);
    } else if (load->failed()) {
      ContentOperations::End(*op, OperationStatus::Failed, load->error());
    } else {
      openedScenes[load->scene().id] = pin->digests();
      for (const std::string& digest : pin->digests())
        addressables::MarkOpened(BundleFolder(digest));
      ContentOperations::SetResult(*op, load->scene());
      ContentOperations::End(*op, OperationStatus::Succeeded);
    }
  });
}

std::shared_ptr<BundlePin> Addressables::Impl::Pin(const KeyInfo& key) {
  std::vector<std::string> digests;
  for (const BundleInfo& bundle : key.bundles)
    if (std::find(digests.begin(), digests.end(), bundle.sha256) == digests.end())
      digests.push_back(bundle.sha256);
  return std::make_shared<BundlePin>(pins, std::move(digests));
}

void Addressables::Impl::CollectCache() {
  std::set<std::string> pinned;
  for (const auto& [digest, count] : *pins)
    pinned.insert(digest);
  for (const auto& [digest, fetch] : fetches)
    pinned.insert(digest);
  if (!openedScenes.empty()) {
    std::set<SceneId> open;
    for (const SceneInfo& scene : engine.OpenScenes())
      open.insert(scene.id);
    std::erase_if(openedScenes, [&](const auto& scene) { return !open.contains(scene.first); });
  }
  for (const auto& [scene, digests] : openedScenes)
    pinned.insert(digests.begin(), digests.end());

  std::optional<std::set<std::string>> named = kept->NamedBundles();
  if (fresh) {
    if (!named) named.emplace();
    for (const auto& [name, key] : fresh->keys)
      for (const BundleInfo& bundle : key.bundles)
        named->insert(bundle.sha256);
  }
  const addressables::Collection chosen = addressables::ChooseCollection(
      addressables::ListCachedBundles(settings->cacheFolder / "bundles", bundleSizes), named,
      pinned, settings->cacheBudgetBytes);
  auto remove = [&](const std::vector<addressables::CachedBundle>& bundles, const char* why) {
    for (const addressables::CachedBundle& bundle : bundles) {
      const Result<void> removed = addressables::RemoveCachedBundle(bundle);
      Log(removed ? "Content cache: removed " + bundle.digest + " (" +
                        std::to_string(bundle.bytes) + " bytes, " + why + ")"
                  : "Content cache: " + removed.error());
    }
  };
  remove(chosen.unnamed, "no catalogue names it");
  remove(chosen.overBudget, "the least recently opened beyond the budget");
  if (!chosen.unnamed.empty() || !chosen.overBudget.empty()) offlineRead = false;
}

Addressables::Addressables(Engine& engine) : impl_(std::make_unique<Impl>(engine, std::nullopt)) {}

Addressables::Addressables(Engine& engine, AddressablesSettings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

Addressables::~Addressables() = default;

SizeHandle Addressables::GetDownloadSize(const std::string& key) {
  auto op = ContentOperations::Make<ContentResult<std::int64_t>>(impl_->callbacks);
  impl_->WithCatalogue(key, Impl::Retry::kAfterFailure, [impl = impl_.get(), op, key] {
    ContentOperations::SetResult<std::int64_t>(*op, -1);
    impl->held.erase(key);
    auto info = impl->FindKey(key, *op);
    if (!info) return;
    if (!impl->fresh) impl->held[key] = *info;
    ContentOperations::SetResult(*op, impl->MissingBytes(*info));
    ContentOperations::End(*op, OperationStatus::Succeeded);
  });
  return op;
}

DownloadHandle Addressables::DownloadDependencies(const std::string& key) {
  auto op = ContentOperations::Make<ContentOperation>(impl_->callbacks);
  impl_->WithCatalogue(key, Impl::Retry::kNo, [impl = impl_.get(), op, key] {
    auto info = impl->FindKey(key, *op);
    if (!info) return;
    impl->EnsureBundles(*info, op, [op, pin = impl->Pin(*info)](const Fetched& outcome) {
      ContentOperations::End(
          *op, outcome.error.empty() ? OperationStatus::Succeeded : OperationStatus::Failed,
          outcome.error, outcome.noRoom);
    });
  });
  return op;
}

SceneHandle Addressables::LoadScene(const std::string& key, LoadSceneMode mode, int priority) {
  auto op = ContentOperations::Make<ContentResult<SceneInfo>>(impl_->callbacks);
  impl_->WithCatalogue(key, Impl::Retry::kNo, [impl = impl_.get(), op, key, mode, priority] {
    auto info = impl->FindKey(key, *op);
    // The request ends with its load; the next one asks afresh.
    impl->held.erase(key);
    if (!info) return;
    auto pin = impl->Pin(*info);
    impl->EnsureBundles(*info, op, [impl, op, info, mode, priority, pin](const Fetched& outcome) {
      if (!outcome.error.empty()) {
        ContentOperations::End(*op, OperationStatus::Failed, outcome.error, outcome.noRoom);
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
      impl->Watch(op, impl->engine.LoadSceneAsync(info->sceneName, mode, priority), pin);
    });
  });
  return op;
}

bool Addressables::catalogueFetched() const {
  return impl_->fresh.has_value();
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
