/*
 * Hands out versioned asset bundles from a cache on disk, fetching and unpacking a missing one
 * first. Each request is turned into a cache entry name; an entry in memory or on disk is answered
 * by a queued task, and otherwise the request joins the entry's single transfer, whose end answers
 * the whole group. Both ways meet in Open, which reads the manifest or reuses what is in memory,
 * and in Deliver, which hands out a counted reference. The last release drops the contents from
 * memory but leaves the unpacked folder. The maps and counts have no lock, so calls belong on the
 * thread that runs the main-thread queue.
 */
#include "delivery/bundles.h"
#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/log.h"
#include "delivery/net/sha256.h"
#include "delivery/net/unpacked_download.h"
#include "delivery/net/zip_archive.h"
#include "delivery/scene_list.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace tales {
namespace {

constexpr const char* kManifestName = "bundle.json";
// Exactly 10,000 assets still pass; one more makes the whole bundle unusable.
constexpr std::size_t kMaxAssets = 10'000;

// Whether the CRC-32 the download measured matches `expected`.
Result<void> CheckCrc(std::uint32_t crc, std::uint32_t expected) {
  if (crc == expected) return {};
  return Failure{"checksum " + std::to_string(crc) + ", expected " + std::to_string(expected)};
}

// Returns the file name, or throws a DataError naming its place in the manifest. The type is
// tested first because get_ref on a non-string throws the JSON library's own exception, which Open
// does not catch.
std::string SafeFile(const nlohmann::json& value, const std::string& where) {
  if (!value.is_string() || !net::IsSafeEntryName(value.get_ref<const std::string&>()))
    throw DataError(where + ": expected a file inside the bundle");
  return value.get<std::string>();
}

}  // namespace

// What a bundle in memory holds, shared by the references handed out for it.
struct AssetBundle::Contents {
  // Filled in step with scenePaths. The names answer HoldsSceneInMemory, while the paths are
  // copied into each reference.
  std::vector<std::string> sceneNames;
  std::vector<std::string> scenePaths;
  std::map<std::string, Asset, std::less<>> assets;
  // Raised by Deliver and lowered by Release; at 0 the contents leave inMemory.
  std::size_t references = 0;  // handed out and not unloaded yet
};

// Requests and bundles point back here weakly, so they may outlive the cache without keeping it
// alive.
struct BundleCacheState : std::enable_shared_from_this<BundleCacheState> {
  explicit BundleCacheState(Engine& running) : engine(running), queue(running.mainThread()) {}

  std::filesystem::path EntryFolder(const std::string& entry) const {
    return settings->cacheFolder / "bundles" / entry;
  }

  std::shared_ptr<BundleWebRequest> Request(const std::string& url, std::uint32_t version,
                                            std::uint32_t checksum);
  void Start(const std::string& entry, const std::string& url, std::uint32_t checksum);
  void Finish(const std::string& entry, const std::string& url, const net::UnpackOutcome& outcome);
  // What a cache entry holds, from memory or read from its folder, or why it is unusable.
  Result<std::shared_ptr<AssetBundle::Contents>> Open(const std::string& entry);
  void ReadManifest(AssetBundle::Contents& contents, const std::filesystem::path& folder);
  // Hands the request a reference of its own to the opened bundle, or the reason it has none.
  void Deliver(BundleWebRequest& request,
               const Result<std::shared_ptr<AssetBundle::Contents>>& opened,
               const std::string& url);
  void Release(AssetBundle::Contents& contents);
  void Dispose(BundleWebRequest& request);

  Engine& engine;
  MainThreadQueue& queue;  // the engine's, which outlives the transfers that post to it
  // Empty when the cache was made without settings. EntryFolder and Start use it unchecked,
  // relying on Request to turn such calls away first.
  std::optional<BundleCacheSettings> settings;
  bool folderReady = false;

  struct Transfer {
    std::vector<std::shared_ptr<BundleWebRequest>> requests;
    // Stays null when the address was refused, since no download is made then.
    std::unique_ptr<net::UnpackedDownload> download;
  };
  std::map<std::string, Transfer> transfers;  // by cache entry
  // Bundles that some reference still holds, by cache entry.
  std::map<std::string, std::shared_ptr<AssetBundle::Contents>> inMemory;
};

std::shared_ptr<BundleWebRequest> BundleCacheState::Request(const std::string& url,
                                                            std::uint32_t version,
                                                            std::uint32_t checksum) {
  auto request = std::make_shared<BundleWebRequest>();
  request->cache_ = weak_from_this();
  if (!settings || !folderReady) {
    // Posted rather than set at once, so a failed request also ends from the queue, after the
    // caller has received it.
    queue.Post([request] {
      request->done_ = true;
      request->error_ = "the bundle cache is not set up";
    });
    return request;
  }
  // Version 2 of an address gives its 64 hex digits followed by "-2", and version 3 a separate
  // entry ending in "-3". The address is hashed as given, so two spellings of one address are two
  // entries.
  std::string entry = net::Sha256Hex(url) + "-" + std::to_string(version);
  request->entry_ = entry;
  std::error_code error;
  // A folder on disk counts only while no transfer runs for the entry; during one, the request
  // joins it and shares its outcome. If the folder cannot be examined, is_directory gives false
  // and the bundle is downloaded.
  if (inMemory.contains(entry) ||
      (!transfers.contains(entry) && std::filesystem::is_directory(EntryFolder(entry), error))) {
    queue.Post([this, request, entry, url] {
      request->done_ = true;
      request->progress_ = 1;
      Deliver(*request, Open(entry), url);
    });
  } else {
    // Must be read before the next line, because operator[] creates the transfer.
    bool running = transfers.contains(entry);
    transfers[entry].requests.push_back(request);
    if (!running) Start(entry, url, checksum);
  }
  return request;
}

void BundleCacheState::Start(const std::string& entry, const std::string& url,
                             std::uint32_t checksum) {
  auto download = net::RequestFor(settings->server, url,
                                  settings->cacheFolder / "downloads" / (entry + ".zip"));
  if (!download) {
    net::UnpackOutcome unusable;
    unusable.download.status = net::DownloadStatus::kNetworkError;
    unusable.download.message = "not a usable address";
    // Queued so that the request is returned before it fails. Going through Finish removes the
    // transfer and reports a network error to everyone waiting, as for a failed download.
    queue.Post([this, entry, url, unusable] { Finish(entry, url, unusable); });
    return;
  }
  download->maxBytes = settings->maxBundleBytes;
  net::UnpackedDownload::ArchiveCheck check;
  // With a checksum of 0 the check stays empty and no CRC is compared.
  if (checksum != 0)
    check = [checksum](const net::DownloadResult& fetched) {
      return CheckCrc(fetched.crc32, checksum);
    };
  transfers[entry].download = std::make_unique<net::UnpackedDownload>(
      queue, std::move(*download), EntryFolder(entry),
      [this, entry](const net::DownloadProgress& progress) {
        // Looked up again by name, since the transfer may have been erased by Dispose.
        auto it = transfers.find(entry);
        if (it == transfers.end()) return;
        for (auto& request : it->second.requests)
          request->progress_ = static_cast<float>(progress.fraction);
      },
      [this, entry, url](const net::UnpackOutcome& outcome) { Finish(entry, url, outcome); },
      std::move(check));
}

void BundleCacheState::Finish(const std::string& entry, const std::string& url,
                              const net::UnpackOutcome& outcome) {
  // Ends here, inside its own completion, which the transfer allows.
  auto node = transfers.extract(entry);
  // Empty when the last waiting request was disposed of first, for instance between a refused
  // address and its queued Finish.
  if (node.empty()) return;
  // Opened once for the whole group, so the requests share one Contents.
  Result<std::shared_ptr<AssetBundle::Contents>> opened =
      outcome.ok() ? Open(entry) : Failure{outcome.Message()};
  if (!opened) Log("Bundle " + url + " not loaded: " + opened.error());
  for (auto& request : node.mapped().requests) {
    request->done_ = true;
    // Both flags describe the download alone. An archive that arrived but holds a bad manifest
    // leaves them false, and only error_ tells of it.
    request->httpError_ = outcome.download.status == net::DownloadStatus::kHttpError;
    request->networkError_ = outcome.download.status == net::DownloadStatus::kNetworkError;
    Deliver(*request, opened, url);
  }
}

void BundleCacheState::Deliver(BundleWebRequest& request,
                               const Result<std::shared_ptr<AssetBundle::Contents>>& opened,
                               const std::string& url) {
  if (!opened) {
    request.error_ = opened.error();
    return;
  }
  // A new object for each request around the same contents: three requests make three bundles and
  // a count of 3. The scene paths are copied, so they can still be read after Unload.
  auto bundle = std::make_shared<AssetBundle>();
  bundle->url_ = url;
  bundle->scenePaths_ = (*opened)->scenePaths;
  bundle->contents_ = *opened;
  bundle->cache_ = weak_from_this();
  ++bundle->contents_->references;
  request.bundle_ = std::move(bundle);
  request.progress_ = 1;
}

// A successful call has to be followed by Deliver. New contents start with a count of 0, and
// without a reference to release they would stay in inMemory.
Result<std::shared_ptr<AssetBundle::Contents>> BundleCacheState::Open(const std::string& entry) {
  if (auto known = inMemory.find(entry); known != inMemory.end()) return known->second;
  auto contents = std::make_shared<AssetBundle::Contents>();
  auto folder = EntryFolder(entry);
  try {
    ReadManifest(*contents, folder);
  } catch (const DataError& unusable) {
    // Useless as it is; the next request downloads it again.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return Failure{std::string("not a bundle: ") + unusable.what()};
  }
  inMemory[entry] = contents;
  return contents;
}

void BundleCacheState::Release(AssetBundle::Contents& contents) {
  // Must be called once for each Deliver: the count is unsigned, so an extra call would wrap it
  // round instead of stopping at 0.
  if (--contents.references > 0) return;
  // Found by address, because the contents do not know their entry name. The caller's own pointer
  // keeps them alive through the erase.
  std::erase_if(inMemory, [&](const auto& held) { return held.second.get() == &contents; });
}

void BundleCacheState::ReadManifest(AssetBundle::Contents& contents,
                                    const std::filesystem::path& folder) {
  const nlohmann::json manifest = content::ReadManifest(folder / kManifestName, kManifestName);
  std::vector<SceneEntry> scenes;
  if (auto it = manifest.find("scenes"); it != manifest.end())
    scenes = content::ReadSceneList(*it, folder);
  if (auto it = manifest.find("assets"); it != manifest.end()) {
    if (!it->is_object() || it->size() > kMaxAssets) throw DataError("assets: expected an object");
    for (const auto& [name, data] : it->items()) {
      std::string where = "assets." + name;
      // Exactly one member is allowed, so both {} and an asset with a sprite and a sound are
      // refused.
      if (!data.is_object() || data.size() != 1)
        throw DataError(where + ": expected {\"sprite\": ...} or {\"sound\": ...}");
      AssetBundle::Asset asset;
      if (auto sprite = data.find("sprite"); sprite != data.end()) {
        // Checked outside the try block, since SafeFile's message already carries the full place
        // and Within would add it again. A sprite drawn from a shape has no file to check.
        if (sprite->is_object() && sprite->contains("file"))
          SafeFile((*sprite)["file"], where + ".sprite.file");
        try {
          asset.sprite = ReadSprite(name, *sprite, folder, SpritePictures::PicturesOnly);
        } catch (const DataError& e) {
          throw e.Within(where + ".sprite");
        }
      } else if (auto sound = data.find("sound"); sound != data.end()) {
        auto clip = std::make_shared<SoundClip>();
        clip->name = name;
        // Only the path is stored; the sound file is not opened here.
        clip->file = folder / SafeFile(*sound, where + ".sound");
        asset.clip = std::move(clip);
      } else {
        throw DataError(where + ": expected {\"sprite\": ...} or {\"sound\": ...}");
      }
      contents.assets.emplace(name, std::move(asset));
    }
  }
  // Registered only once the whole manifest is known to be good.
  for (SceneEntry& scene : scenes) {
    scene.downloaded = true;
    // Path and name are copied before the entry is moved into the engine below.
    contents.scenePaths.push_back(scene.path);
    contents.sceneNames.push_back(scene.name);
    engine.RegisterScene(std::move(scene), SceneOrigin::Content);
  }
}

void BundleCacheState::Dispose(BundleWebRequest& request) {
  auto it = transfers.find(request.entry_);
  if (it == transfers.end()) return;
  auto& waiting = it->second.requests;
  // With two requests waiting, disposing of one leaves the download running for the other. A
  // request already answered is not in the list, so nothing is removed for it.
  std::erase_if(waiting, [&](const auto& other) { return other.get() == &request; });
  if (waiting.empty()) transfers.erase(it);  // cancels the download
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(const std::string& name,
                                                              AssetKind kind) {
  auto request = std::make_shared<AssetLoadRequest>();
  // Holding self keeps the bundle object alive until the task runs, but not its contents: an
  // Unload in between ends the request with no asset. A name of the other kind also yields none.
  auto finish = [request, name, kind, self = shared_from_this()] {
    request->done_ = true;
    if (self->unloaded()) return;
    auto it = self->contents_->assets.find(name);
    if (it == self->contents_->assets.end()) return;
    if (kind == AssetKind::Sprite) request->sprite_ = it->second.sprite;
    if (kind == AssetKind::AudioClip) request->clip_ = it->second.clip;
  };
  if (auto cache = cache_.lock())
    cache->queue.Post(std::move(finish));
  else
    finish();
  return request;
}

void AssetBundle::Unload() {
  if (unloaded()) return;
  // Moving the pointer out makes unloaded() true, so a second call cannot lower the count again.
  // The local copy keeps the contents valid while Release drops the cache's own.
  std::shared_ptr<Contents> contents = std::move(contents_);
  if (auto cache = cache_.lock()) cache->Release(*contents);
}

void BundleWebRequest::Dispose() {
  if (auto cache = cache_.lock()) cache->Dispose(*this);
  // Makes a repeated Dispose do nothing.
  cache_.reset();
}

AssetBundleCache::AssetBundleCache(Engine& engine)
    : state_(std::make_shared<BundleCacheState>(engine)) {}

AssetBundleCache::AssetBundleCache(Engine& engine, BundleCacheSettings settings)
    : AssetBundleCache(engine) {
  std::error_code error;
  // Also makes the cache folder itself; folders that exist already are no error. On failure
  // folderReady stays false and Request fails each request.
  std::filesystem::create_directories(settings.cacheFolder / "bundles", error);
  state_->folderReady = !error;
  if (error) Log("Bundle cache folder cannot be made: " + settings.cacheFolder.string());
  // Moved last, as the lines above still read the folder from it.
  state_->settings = std::move(settings);
}

AssetBundleCache::~AssetBundleCache() = default;

bool AssetBundleCache::ready() const {
  return state_->settings && state_->folderReady;
}

bool AssetBundleCache::HoldsSceneInMemory(std::string_view name) const {
  // Bundles that lie only on disk do not count.
  return std::ranges::any_of(state_->inMemory, [name](const auto& held) {
    return std::ranges::find(held.second->sceneNames, name) != held.second->sceneNames.end();
  });
}

std::shared_ptr<BundleWebRequest> AssetBundleCache::GetAssetBundle(const std::string& url,
                                                                   std::uint32_t version,
                                                                   std::uint32_t checksum) {
  return state_->Request(url, version, checksum);
}

}  // namespace tales
