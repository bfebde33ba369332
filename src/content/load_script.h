#pragma once
// Fills objects of its scene with music and pictures from one asset bundle: when the scene
// starts it downloads the bundle through the versioned bundle cache with a loading screen and a
// whole-number percentage, loads the listed assets one after another into the objects named for
// them, hides the loading screen and lets the bundle go.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

// What an asset is and where it goes. Any other value (0 in a record left unset) is skipped.
enum class LumObjectType : std::int32_t {
  Music = 1,     // an audio clip, into the target's sound player
  Sprite = 2,    // a sprite, into the target's sprite renderer
  UiSprite = 3,  // a sprite, into the target's interface image
};

// Scene data gives a name ("Music", "Sprite", "UiSprite") or any 32-bit number.
template <>
struct FieldCodec<LumObjectType> {
  static std::string Name() { return "Music, Sprite, UiSprite or a number"; }
  static void Load(LumObjectType& v, const Json& j, LoadContext& context);
  static void Remap(LumObjectType&, const RefRemap&) {}
  static std::string Show(LumObjectType v);
};

class LoadScript : public Component {
 public:
  struct LumAsset {
    static constexpr const char* kTypeName = "LumAsset";
    std::string assetName;
    ObjectRef target;
    LumObjectType objectType{};

    static void Describe(TypeBuilder<LumAsset>& type);
  };

  bool isLoaded = false;
  std::string androidBandleURL;  // used on every platform
  std::string bandleURL;
  std::uint32_t version = 1;
  ObjectRef loadScreen;
  ComponentRef<Text> progress;
  std::vector<LumAsset> assets;

  void OnStart() override;
  // Buttons of the scene.
  void OnClickDownload();
  void GoToIntroScreen();
  bool IsLoaded() const { return isLoaded; }

  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<LoadScript>& type);

 private:
  Routine DownloadRoutine();
};

using LumAsset = LoadScript::LumAsset;

}  // namespace tales
