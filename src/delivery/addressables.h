#pragma once
// The addressable-content system: scenes known by a content key, delivered from a content
// server as zip bundles and kept in a cache on disk. The server's "catalog.json" lists each
// key's scene and the bundles it needs, with their sizes and SHA-256 digests:
//
//   {"format": 1, "keys": {"Kolobok": {
//     "scene": {"name": "Kolobok", "path": "Books/Kolobok/Kolobok", "file": "Kolobok.json"},
//     "bundles": [{"url": "addressables/kolobok-0c1d2e3f4a5b.zip", "size": 5120,
//                  "sha256": "0c1d2e3f4a5b..."}]}}}
//
// The scene file and the art it names lie in the key's first bundle. Bundles are cached by
// digest, whatever address they came from, unpacked, and shared between keys; one enters the
// cache only whole and matching its digest, so a failed download never leaves a broken entry.
// The catalogue is fetched once per run and kept per content source (see kept_catalogues.h).
// Until it has arrived the kept copies stand in: a key they list with every bundle in the cache
// is answered at once from them, while the fetch goes on beside it, so a book on the device
// never waits for the network; only a key that needs a download waits for the fresh catalogue.
//
// The cache keeps within a budget (see cache_budget.h), collected when the system starts and
// after each bundle it downloads; the bundles of an open scene and of an operation under way stay.
//
// Operations return at once with a handle; the work runs on worker threads and hands its results
// to the engine's main-thread queue. An operation ends at the start of a frame: from then on
// isDone() holds, and its completion callbacks run at the start of the next frame, so a routine
// that polls isDone() sees the end before they do.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/net/content_server.h"
#include "engine/scene.h"

namespace tales {

class Engine;

enum class OperationStatus { None, Succeeded, Failed };

struct ContentDownloadStatus {
  std::int64_t totalBytes = 0;  // of the bundles that were missing when the operation began
  std::int64_t downloadedBytes = 0;
  bool isDone = false;
  // From 0 to 1: 0 while nothing is known yet, 1 once done when nothing had to be downloaded.
  float Percent() const;
};

class ContentOperations;

class ContentOperation {
 public:
  virtual ~ContentOperation() = default;

  OperationStatus status() const { return status_; }
  bool isDone() const { return status_ != OperationStatus::None; }
  // One line saying why it failed.
  const std::string& error() const { return error_; }
  // Whether it failed because the device had no room left for the book.
  bool noRoom() const { return noRoom_; }
  ContentDownloadStatus GetDownloadStatus() const;

  // Main thread. Runs once, at the start of the frame after the one the operation ended in
  // (or at the next frame start, when that has passed already).
  void Completed(std::function<void()> callback);

 private:
  friend class ContentOperations;
  OperationStatus status_ = OperationStatus::None;
  std::string error_;
  bool noRoom_ = false;
  ContentDownloadStatus download_;
  std::vector<std::function<void()>> callbacks_;
  std::function<void(ContentOperation&)> schedule_;  // queues the callbacks for a frame start
};

template <class T>
class ContentResult : public ContentOperation {
 public:
  const T& result() const { return result_; }

 private:
  friend class ContentOperations;
  T result_{};
};

// The count is -1 when it cannot be told (no catalogue, or a key it does not list).
using SizeHandle = std::shared_ptr<ContentResult<std::int64_t>>;
using DownloadHandle = std::shared_ptr<ContentOperation>;
using SceneHandle = std::shared_ptr<ContentResult<SceneInfo>>;
using UnloadHandle = std::shared_ptr<ContentOperation>;

struct AddressablesSettings {
  net::ContentServer server;  // "catalog.json" lies in its folder
  // What the user chose to take books from, naming the catalogue kept from it: the configured
  // address, or the folder a loopback server serves on whatever port it got. The server's
  // address when empty.
  std::string source;
  std::filesystem::path cacheFolder;  // bundles and the kept catalogues
  std::uint64_t maxCatalogueBytes = 4 << 20;
  std::uint64_t cacheBudgetBytes = std::uint64_t{2} << 30;  // what the bundles may take
};

// One of the parts made with an engine, found as its service; it opens its scenes there.
class Addressables {
 public:
  // Not set up: every operation fails.
  explicit Addressables(Engine& engine);
  Addressables(Engine& engine, AddressablesSettings settings);
  ~Addressables();
  Addressables(const Addressables&) = delete;
  Addressables& operator=(const Addressables&) = delete;

  // Bytes of the key's bundles not yet in the cache; 0 when all are.
  SizeHandle GetDownloadSize(const std::string& key);
  // Brings every bundle of the key into the cache.
  DownloadHandle DownloadDependencies(const std::string& key);
  // Downloads what is missing, then loads the key's scene in `mode`; it is activated as soon as
  // it has loaded. Loads ready at the same frame start reach the engine highest priority first.
  SceneHandle LoadScene(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single,
                        int priority = 0);
  // Closes a scene opened through LoadScene; fails when it is no longer open.
  UnloadHandle UnloadScene(const SceneInfo& scene);

  // Whether this run's catalogue has arrived from the server.
  bool catalogueFetched() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tales
