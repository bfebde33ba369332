#pragma once
// The versioned asset-bundle cache. A bundle is a zip archive at its own address, holding a
// "bundle.json" that lists its scenes and its named assets:
//
//   {"format": 1,
//    "scenes": [{"name": "Teremok", "path": "Books/Teremok/Teremok", "file": "Teremok.json"}],
//    "assets": {"Sun": {"sprite": {"shape": "circle", "color": "#ffcc00", "size": [2, 2]}},
//               "Roof": {"sprite": {"file": "art/roof.png"}},
//               "Song": {"sound": "music/song.wav"}}}
//
// A request downloads the bundle on a worker thread, unless the cache holds the same address
// in the same version already (also from an earlier run): then no request reaches the network.
// The archive is unpacked into a folder named by the SHA-256 of its address and the version,
// and enters the cache only whole. The scenes of a loaded bundle are registered with the engine,
// so they open by name. Requests end at the start of a frame, from the engine's main-thread
// queue.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/net/content_server.h"
#include "engine/assets.h"

namespace tales {

class Engine;
struct BundleCacheState;

enum class AssetKind { Sprite, AudioClip };

class AssetLoadRequest {
 public:
  bool isDone() const { return done_; }
  // None when the bundle holds no asset of that name and kind.
  const SpriteRef& sprite() const { return sprite_; }
  const SoundRef& clip() const { return clip_; }

 private:
  friend class AssetBundle;
  bool done_ = false;
  SpriteRef sprite_;
  SoundRef clip_;
};

// One request's reference to a bundle in memory. Every request that succeeds is handed a
// reference of its own; the references of one bundle share what it holds, and the bundle stays
// in memory until each of them is unloaded.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  struct Asset {
    SpriteRef sprite;
    SoundRef clip;
  };

  const std::string& url() const { return url_; }
  // True when the bundle holds scenes.
  bool isStreamedSceneAssetBundle() const { return !scenePaths_.empty(); }
  const std::vector<std::string>& GetAllScenePaths() const { return scenePaths_; }

  // Ends at the next frame start. After Unload, nothing is found through this reference.
  std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& name, AssetKind kind);
  // Lets go of this reference alone; the other references keep finding what the bundle holds.
  // Assets already taken stay usable, and its scenes stay registered while their files are in
  // the cache.
  void Unload();
  bool unloaded() const { return contents_ == nullptr; }

 private:
  friend struct BundleCacheState;
  struct Contents;
  std::string url_;
  std::vector<std::string> scenePaths_;
  std::shared_ptr<Contents> contents_;  // none once unloaded
  std::weak_ptr<BundleCacheState> cache_;
};

class BundleWebRequest {
 public:
  // Share of the body received, 0 to 1.
  float downloadProgress() const { return progress_; }
  bool isDone() const { return done_; }
  // The server answered with an error code.
  bool isHttpError() const { return httpError_; }
  // No connection, a timeout, or a body cut short.
  bool isNetworkError() const { return networkError_; }
  // One line saying what went wrong, "" when nothing did.
  const std::string& error() const { return error_; }
  // None unless the request succeeded and the archive was a readable bundle.
  const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }

  // Releases the request: the download it waits for stops, unless another request waits for
  // the same bundle.
  void Dispose();

 private:
  friend struct BundleCacheState;
  float progress_ = 0;
  bool done_ = false;
  bool httpError_ = false;
  bool networkError_ = false;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
  std::weak_ptr<BundleCacheState> cache_;
  std::string entry_;  // the cache entry it waits for
};

struct BundleCacheSettings {
  net::ContentServer server;  // relative bundle addresses resolve inside its folder
  std::filesystem::path cacheFolder;
  std::uint64_t maxBundleBytes = std::uint64_t{1} << 30;
};

// One of the parts made with an engine, found as its service.
class AssetBundleCache {
 public:
  // Not set up: never ready, and every request fails.
  explicit AssetBundleCache(Engine& engine);
  AssetBundleCache(Engine& engine, BundleCacheSettings settings);
  ~AssetBundleCache();
  AssetBundleCache(const AssetBundleCache&) = delete;
  AssetBundleCache& operator=(const AssetBundleCache&) = delete;

  // Set up, with a cache folder that could be made.
  bool ready() const;
  // A bundle in memory (one that some request's reference still holds) holds a scene of that
  // name.
  bool HoldsSceneInMemory(std::string_view name) const;

  // `url` is an http(s) address or a path inside the content folder; it names the bundle in
  // the cache as given. A `checksum` other than 0 is the CRC-32 the archive must have.
  std::shared_ptr<BundleWebRequest> GetAssetBundle(const std::string& url, std::uint32_t version,
                                                   std::uint32_t checksum);

 private:
  std::shared_ptr<BundleCacheState> state_;
};

}  // namespace tales
