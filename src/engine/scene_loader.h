#pragma once
// Reads a scene file into objects that exist in the engine but are not yet part of the world.
// Everything is checked before the open scenes are touched, so a broken file changes nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "engine/assets.h"
#include "engine/scene.h"

namespace tales {

class Engine;
class GameObject;

// One clear message naming the file, the object and the field. A type of its own: the engine
// logs a scene that cannot be loaded and goes on, while a DataError that a component raises as
// the scene starts is not the loader's and goes on to the caller.
class SceneError : public DataError {
 public:
  using DataError::DataError;
};

class SceneDocument {
 public:
  SceneEntry entry;
  SceneId id = 0;
  std::vector<GameObject*> roots;
  std::size_t components = 0;  // of all its objects
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, SoundRef, std::less<>> sounds;
  std::map<std::string, VideoRef, std::less<>> videos;
};

// What a sprite may show: downloaded content is packed, and shows pictures only; an SVG in it is
// refused rather than drawn.
enum class SpritePictures { AnyKind, PicturesOnly };

// A sprite as scene files write it: {"file": "sun.png"} or {"file": "art/sky.svg"} (relative to
// `folder`), {"drawing": "animals/fox.svg"} (under kDrawingsFolder), or a drawn shape
// {"shape": "circle", "color": "#ffcc00", "size": [2, 2], "label": "Sun"}. Throws DataError.
SpriteRef ReadSprite(const std::string& name, const nlohmann::json& data,
                     const std::filesystem::path& folder,
                     SpritePictures allowed = SpritePictures::AnyKind);

class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  // Throws SceneError; on failure every object made so far is released again.
  std::unique_ptr<SceneDocument> Build(const SceneEntry& entry);
  // Builds what it can and keeps each problem in `problems` rather than stopping at the first
  // (unknown fields and components, bad values and references). Throws SceneError only for a
  // file that cannot be read at all: missing, not JSON, not an object.
  std::unique_ptr<SceneDocument> BuildKeepingProblems(const SceneEntry& entry,
                                                      std::vector<std::string>& problems);
  // Releases the objects of a document that was never committed.
  void Discard(SceneDocument& document);

 private:
  class Loader;
  std::unique_ptr<SceneDocument> Open(const SceneEntry& entry, std::vector<std::string>* problems);
  Engine& engine_;
};

}  // namespace tales
