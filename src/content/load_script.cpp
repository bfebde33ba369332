/*
 * Downloads one bundle and puts its assets into objects of the scene. OnStart fixes the address,
 * shows the loading screen and starts the routine, which loads the listed assets one after another
 * and passes each to Deliver. LumObjectType decides which component receives an asset, and it may
 * hold a number without a name; such entries are skipped. A new type therefore needs a case in
 * UnpackedLine, Deliver, Validate and both directions of the codec.
 */
#include "content/load_script.h"

#include <limits>

#include "base/log.h"
#include "content/bundle_download.h"
#include "delivery/bundles.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "sound/sound.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

// The log line for an unpacked asset of the type; none for a type that is skipped.
const char* UnpackedLine(LumObjectType type) {
  // There is no default case: a value without an enumerator drops out of the switch to the null
  // below, which the download routine takes as the sign to skip the entry.
  switch (type) {
    case LumObjectType::Music:
      return "Музыка распакована!";
    case LumObjectType::Sprite:
      return "Изображение распаковано!";
    case LumObjectType::UiSprite:
      return "UI Изображение распаковано!";
  }
  return nullptr;
}

// Puts what was loaded (possibly nothing) where the entry says.
void Deliver(const LumAsset& asset, const AssetLoadRequest& load) {
  GameObject* target = asset.target.get();
  // With no target the loaded asset is simply dropped, and the routine goes on to the next entry.
  if (target == nullptr) return;
  switch (asset.objectType) {
    case LumObjectType::Music:
      // The clip is only assigned; nothing here starts playing it.
      if (auto* player = target->GetComponent<AudioSource>()) player->clip = load.clip();
      break;
    case LumObjectType::Sprite:
      if (auto* renderer = target->GetComponent<SpriteRenderer>()) renderer->sprite = load.sprite();
      break;
    case LumObjectType::UiSprite:
      if (auto* image = target->GetComponent<Image>()) image->sprite = load.sprite();
      break;
  }
}

}  // namespace

// Accepts an exact, case-sensitive name or an integer. The value is written only after its check
// has passed, so a read that throws leaves the old one in place.
void FieldCodec<LumObjectType>::Load(LumObjectType& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    if (name == "Music") {
      v = LumObjectType::Music;
    } else if (name == "Sprite") {
      v = LumObjectType::Sprite;
    } else if (name == "UiSprite") {
      v = LumObjectType::UiSprite;
    } else {
      detail::ThrowExpected(Name().c_str(), j);
    }
    return;
  }
  if (!j.is_number_integer()) detail::ThrowExpected(Name().c_str(), j);
  // Read as 64 bits so that the range can be tested before narrowing: 2147483648 is one above the
  // 32-bit maximum and throws instead of turning into another number.
  auto number = j.get<std::int64_t>();
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    throw DataError("number out of range");
  // A number within range but without an enumerator is kept, not refused.
  v = static_cast<LumObjectType>(number);
}

std::string FieldCodec<LumObjectType>::Show(LumObjectType v) {
  switch (v) {
    case LumObjectType::Music:
      return "Music";
    case LumObjectType::Sprite:
      return "Sprite";
    case LumObjectType::UiSprite:
      return "UiSprite";
  }
  // A value without a name is shown as its number, so it stays visible.
  return std::to_string(static_cast<std::int32_t>(v));
}

void LumAsset::Describe(TypeBuilder<LumAsset>& type) {
  type.Help("One named asset of a bundle and the object it goes to (music, sprite or UI picture).")
      .Field("assetName", &LumAsset::assetName)
      .Field("target", &LumAsset::target)
      .Field("objectType", &LumAsset::objectType);
}

void LoadScript::Describe(TypeBuilder<LoadScript>& type) {
  type.Help("Downloads a bundle of named assets and puts each into its target object.")
      .Field("androidBandleURL", &LoadScript::androidBandleURL)
      .Field("version", &LoadScript::version)
      .Field("loadScreen", &LoadScript::loadScreen)
      .Field("progress", &LoadScript::progress)
      .Field("assets", &LoadScript::assets)
      .Method("OnClickDownload", &LoadScript::OnClickDownload)
      .Method("GoToIntroScreen", &LoadScript::GoToIntroScreen);
}

void LoadScript::OnStart() {
  // Downloads use this copy, so changing androidBandleURL after the start has no effect on
  // OnClickDownload.
  bandleURL = androidBandleURL;
  Log("Android");
  if (GameObject* screen = loadScreen.get()) screen->SetActive(true);
  StartRoutine(DownloadRoutine());
}

void LoadScript::OnClickDownload() {
  StartRoutine(DownloadRoutine());
}

void LoadScript::GoToIntroScreen() {
  engine().LoadScene("Intro");
}

Routine LoadScript::DownloadRoutine() {
  std::shared_ptr<BundleWebRequest> request;
  co_await DownloadBundle(engine().Service<AssetBundleCache>(), bandleURL, version, progress,
                          request);
  // Fetched before the error test because a missing bundle is part of that test.
  auto bundle = request->bundle();
  // No bundle at all (an archive that could not be used) reads as a failed download.
  if (request->isHttpError() || request->isNetworkError() || !bundle) {
    SetText(progress, "Нет подключения");
    co_await NextFrame();
    request->Dispose();
    co_return;
  }
  Log("Бандл загружен");
  // The loop holds a reference into the list across waits, so assets must not be resized while the
  // routine runs.
  for (const LumAsset& asset : assets) {
    const char* line = UnpackedLine(asset.objectType);
    if (line == nullptr) continue;
    // Both picture types load as the same kind; they differ only in the component that Deliver
    // fills.
    auto kind = asset.objectType == LumObjectType::Music ? AssetKind::AudioClip : AssetKind::Sprite;
    auto load = bundle->LoadAssetAsync(asset.assetName, kind);
    // A plain pointer: GCC 12 mishandles a lambda temporary that owns a shared_ptr inside a
    // co_await and frees it twice. `load` keeps the request alive across the wait.
    const AssetLoadRequest* pending = load.get();
    co_await WaitUntil([pending] { return pending->isDone(); });
    Log(line);
    Deliver(asset, *load);
  }
  // Reached after the last entry has been handled, or at once when the list is empty.
  if (GameObject* screen = loadScreen.get()) screen->SetActive(false);
  isLoaded = true;
  // Must stay behind the loop, since each entry is loaded from the open bundle.
  bundle->Unload();
  request->Dispose();
}

void LoadScript::Validate(std::vector<std::string>& problems) const {
  if (loadScreen.empty()) problems.push_back("loadScreen is not set");
  if (progress.object().empty()) problems.push_back("progress is not set");
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const LumAsset& asset = assets[i];
    const GameObject* target = asset.target.get();
    std::string where = "assets[" + std::to_string(i) + "]";
    // Starts as true so that a type without a name, which the routine skips, is not reported. A
    // known type fails when its target is missing or lacks the matching component; for the first
    // entry the problem starts with "assets[0]".
    bool fits = true;
    switch (asset.objectType) {
      case LumObjectType::Music:
        fits = target != nullptr && target->GetComponent<AudioSource>() != nullptr;
        break;
      case LumObjectType::Sprite:
        fits = target != nullptr && target->GetComponent<SpriteRenderer>() != nullptr;
        break;
      case LumObjectType::UiSprite:
        fits = target != nullptr && target->GetComponent<Image>() != nullptr;
        break;
    }
    if (!fits) problems.push_back(where + ": target has no place for the asset");
  }
}

}  // namespace tales
