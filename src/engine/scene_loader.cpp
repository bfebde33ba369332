#include "engine/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "base/json_depth.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"

namespace tales {
namespace {

struct PendingComponent {
  Component* component;
  const Json* data;
};

}  // namespace

class SceneBuilder::Loader : public LoadContext {
 public:
  // With `problems`, each problem is kept there and loading goes on with the next part.
  Loader(Engine& engine, SceneDocument& document, std::vector<std::string>* kept)
      : engine_(engine), document_(document), problems_(kept) {}

  void ReadAssets(const Json& root);
  void MakeObjects(const Json& list, GameObject* parent);
  void LoadFields();

  ObjectRef ResolveObject(const std::string& reference) override;
  SpriteRef ResolveSprite(const std::string& name) override;
  SoundRef ResolveSound(const std::string& name) override;
  VideoRef ResolveVideo(const std::string& name) override;
  const Engine* engine() const override { return &engine_; }

  std::vector<GameObject*> made;  // every object, to release them again on failure

  // A problem after which the rest of the file can still be read; `where` may be empty.
  void Report(const std::string& where, const std::string& problem) const {
    if (problems_ == nullptr) Fail(where, problem);
    problems_->push_back(Message(where, problem));
  }

 private:
  std::string Message(const std::string& where, const std::string& problem) const {
    return document_.entry.file.string() + ": " + (where.empty() ? "" : where + ": ") + problem;
  }
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw SceneError(Message(where, problem));
  }
  // Loads one field, keeping every problem inside it when they are collected.
  void LoadField(const FieldInfo& field, void* object, const Json& value, const std::string& where);
  GameObject& MakeObject(const Json& data, GameObject* parent);
  static std::string Place(const GameObject& object);

  Engine& engine_;
  SceneDocument& document_;
  std::unordered_map<std::string, ObjectRef> ids_;
  std::vector<PendingComponent> components_;
  std::vector<std::string>* problems_;
};

namespace {
template <class V>
V Read(const Json& j, const char* what) {
  struct NoContext : LoadContext {
    ObjectRef ResolveObject(const std::string&) override { return {}; }
    SpriteRef ResolveSprite(const std::string&) override { return nullptr; }
    SoundRef ResolveSound(const std::string&) override { return nullptr; }
    VideoRef ResolveVideo(const std::string&) override { return nullptr; }
  } none;
  V value{};
  try {
    FieldCodec<V>::Load(value, j, none);
  } catch (const DataError& e) {
    throw e.Within(what);
  }
  return value;
}

bool HasParentStep(const std::filesystem::path& file) {
  return std::any_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
}

// Scenes come from downloads too, so a file they name must stay within their own folder.
std::filesystem::path AssetFile(const std::filesystem::path& folder, const Json& value) {
  std::filesystem::path file = Read<std::string>(value, "file");
  if (file.empty() || file.is_absolute() || HasParentStep(file))
    throw DataError("file: " + file.string() + " is not a path inside the scene's folder");
  return folder / file;
}

// A drawing of the clip-art folder, named by its path there.
std::string DrawingPath(const Json& value) {
  auto drawing = Read<std::string>(value, "drawing");
  std::filesystem::path path = drawing;
  if (path.is_absolute() || HasParentStep(path) || path.extension() != ".svg")
    throw DataError("drawing: " + drawing + " is not the path of an .svg file under " +
                    kDrawingsFolder);
  return drawing;
}

}  // namespace

SpriteRef ReadSprite(const std::string& name, const Json& data,
                     const std::filesystem::path& folder) {
  if (!data.is_object()) throw DataError("expected an object");
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  for (const auto& [key, value] : data.items()) {
    if (key == "file") {
      sprite->shape = SpriteShape::Image;
      sprite->file = AssetFile(folder, value);
    } else if (key == "drawing") {
      sprite->shape = SpriteShape::Image;
      sprite->drawing = DrawingPath(value);
      sprite->file = std::filesystem::path(kDrawingsFolder) / sprite->drawing;
    } else if (key == "shape") {
      auto shape = Read<std::string>(value, "shape");
      if (shape == "rectangle")
        sprite->shape = SpriteShape::Rectangle;
      else if (shape == "rounded")
        sprite->shape = SpriteShape::RoundedRectangle;
      else if (shape == "circle")
        sprite->shape = SpriteShape::Circle;
      else
        throw DataError("shape: expected rectangle, rounded or circle");
    } else if (key == "color") {
      sprite->color = Read<Color>(value, "color");
    } else if (key == "size") {
      sprite->size = Read<Vec2>(value, "size");
    } else if (key == "label") {
      sprite->label = Read<std::string>(value, "label");
    } else if (key == "card") {
      sprite->card = Read<Color>(value, "card");
    } else if (key == "band") {
      sprite->band = Read<Color>(value, "band");
    } else if (key == "labelColor") {
      sprite->labelColor = Read<Color>(value, "labelColor");
    } else if (key == "labelSize") {
      sprite->labelSize = Read<int>(value, "labelSize");
      if (sprite->labelSize < 0) throw DataError("labelSize: must not be negative");
    } else {
      throw DataError("unknown field " + key);
    }
  }
  if (data.contains("file") && data.contains("drawing"))
    throw DataError("file and drawing: a sprite shows one picture");
  return sprite;
}

void SceneBuilder::Loader::ReadAssets(const Json& root) {
  std::filesystem::path folder = document_.entry.file.parent_path();
  if (auto it = root.find("sprites"); it != root.end()) {
    if (!it->is_object()) Fail("sprites", "expected an object of named sprites");
    for (const auto& [name, data] : it->items()) {
      try {
        document_.sprites[name] = ReadSprite(name, data, folder);
      } catch (const DataError& e) {
        Report("sprite '" + name + "'", e.what());
      }
    }
  }
  if (auto it = root.find("sounds"); it != root.end()) {
    if (!it->is_object()) Fail("sounds", "expected an object of named sounds");
    for (const auto& [name, data] : it->items()) {
      if (!data.is_object() || !data.contains("file") || data.size() != 1) {
        Report("sound '" + name + "'", "expected {\"file\": ...}");
        continue;
      }
      try {
        auto sound = std::make_shared<SoundClip>();
        sound->name = name;
        sound->file = AssetFile(folder, data["file"]);
        document_.sounds[name] = std::move(sound);
      } catch (const DataError& e) {
        Report("sound '" + name + "'", e.what());
      }
    }
  }
  if (auto it = root.find("videos"); it != root.end()) {
    if (!it->is_object()) Fail("videos", "expected an object of named videos");
    for (const auto& [name, data] : it->items()) {
      if (!data.is_object() || !data.contains("file") || data.size() != 1) {
        Report("video '" + name + "'", "expected {\"file\": ...}");
        continue;
      }
      try {
        auto video = std::make_shared<VideoClip>();
        video->name = name;
        video->file = AssetFile(folder, data["file"]);
        document_.videos[name] = std::move(video);
      } catch (const DataError& e) {
        Report("video '" + name + "'", e.what());
      }
    }
  }
}

void SceneBuilder::Loader::MakeObjects(const Json& list, GameObject* parent) {
  if (!list.is_array()) Fail(parent ? Place(*parent) : "objects", "expected a list of objects");
  for (const Json& data : list) {
    auto outer = [&] { return parent ? Place(*parent) : std::string("objects"); };
    if (!data.is_object()) {
      Report(outer(), "expected an object");
      continue;
    }
    auto name = data.find("name");
    if (name == data.end() || !name->is_string()) {
      Report(outer(), "an object needs a name");
      continue;
    }
    MakeObject(data, parent);
  }
}

// Places in messages are built only when something fails: loading stays cheap.
std::string SceneBuilder::Loader::Place(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
    path = o->name + "/" + path;
  return "object '" + path + "'";
}

GameObject& SceneBuilder::Loader::MakeObject(const Json& data, GameObject* parent) {
  GameObject& object = engine_.NewObject(data["name"].get<std::string>(), document_.id);
  made.push_back(&object);
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    document_.roots.push_back(&object);
  }
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (const auto& [key, value] : data.items()) {
    try {
      if (key == "name") {
        continue;
      } else if (key == "id") {
        auto id = Read<std::string>(value, "id");
        if (!ids_.emplace(id, object.ref()).second)
          throw DataError("id: #" + id + " is used twice");
      } else if (key == "tag") {
        object.tag = Read<std::string>(value, "tag");
      } else if (key == "active") {
        object.activeSelf_ = Read<bool>(value, "active");
      } else if (key == "position") {
        object.transform.localPosition = Read<Vec3>(value, "position");
      } else if (key == "rotation") {
        object.transform.localRotation = Read<float>(value, "rotation");
      } else if (key == "scale") {
        Vec3 scale = Read<Vec3>(value, "scale");
        if (value.size() == 2) scale.z = 1;
        object.transform.localScale = scale;
      } else if (key == "components") {
        components = &value;
      } else if (key == "children") {
        children = &value;
      } else {
        throw DataError("unknown field " + key);
      }
    } catch (const DataError& e) {
      Report(Place(object), e.what());
    }
  }
  if (components != nullptr && !components->is_array()) {
    Report(Place(object), "components: expected a list");
    components = nullptr;
  }
  if (components != nullptr) {
    for (const Json& componentData : *components) {
      auto type = componentData.is_object() ? componentData.find("type") : componentData.end();
      if (!componentData.is_object() || type == componentData.end() || !type->is_string()) {
        Report(Place(object), "a component needs a type");
        continue;
      }
      const std::string& typeName = type->get_ref<const std::string&>();
      const TypeInfo* info = TypeRegistry::Global().Find(typeName);
      if (info == nullptr || !info->create || info->kind == TypeKind::Record) {
        Report(Place(object), "unknown component " + typeName);
        continue;
      }
      Component& component = object.Attach(info->create(), *info);
      components_.push_back({&component, &componentData});
    }
  }
  if (children != nullptr) MakeObjects(*children, &object);
  return object;
}

void SceneBuilder::Loader::LoadFields() {
  for (const PendingComponent& pending : components_) {
    const TypeInfo& type = pending.component->type();
    auto where = [&] { return Place(pending.component->gameObject()) + ": " + type.name; };
    for (const auto& [key, value] : pending.data->items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (value.is_boolean())
          pending.component->SetEnabled(value.get<bool>());
        else
          Report(where() + ": enabled", "expected true or false");
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (field == nullptr)
        Report(where(), "unknown field " + key);
      else
        LoadField(*field, pending.component, value, where() + ": " + key);
    }
  }
}

void SceneBuilder::Loader::LoadField(const FieldInfo& field, void* object, const Json& value,
                                     const std::string& where) {
  std::vector<DataError> inner;
  if (problems_ != nullptr) this->problems = &inner;
  try {
    field.load(object, value, *this);
  } catch (const DataError& e) {
    inner.push_back(e);
  }
  this->problems = nullptr;
  for (const DataError& e : inner)
    Report(where, e.what());
}

ObjectRef SceneBuilder::Loader::ResolveObject(const std::string& reference) {
  if (!reference.empty() && reference[0] == '#') {
    auto it = ids_.find(reference.substr(1));
    if (it == ids_.end()) throw DataError("no object with id " + reference);
    return it->second;
  }
  auto slash = reference.find('/');
  std::string rootName = reference.substr(0, slash);
  for (GameObject* root : document_.roots) {
    if (root->name != rootName) continue;
    GameObject* found = slash == std::string::npos ? root : root->Find(reference.substr(slash + 1));
    if (found != nullptr) return found->ref();
  }
  throw DataError("no object at " + reference);
}

SpriteRef SceneBuilder::Loader::ResolveSprite(const std::string& name) {
  auto it = document_.sprites.find(name);
  if (it == document_.sprites.end()) throw DataError("no sprite named " + name);
  return it->second;
}

SoundRef SceneBuilder::Loader::ResolveSound(const std::string& name) {
  auto it = document_.sounds.find(name);
  if (it == document_.sounds.end()) throw DataError("no sound named " + name);
  return it->second;
}

VideoRef SceneBuilder::Loader::ResolveVideo(const std::string& name) {
  auto it = document_.videos.find(name);
  if (it == document_.videos.end()) throw DataError("no video named " + name);
  return it->second;
}

std::unique_ptr<SceneDocument> SceneBuilder::Build(const SceneEntry& entry) {
  return Open(entry, nullptr);
}

std::unique_ptr<SceneDocument> SceneBuilder::BuildKeepingProblems(
    const SceneEntry& entry, std::vector<std::string>& problems) {
  return Open(entry, &problems);
}

std::unique_ptr<SceneDocument> SceneBuilder::Open(const SceneEntry& entry,
                                                  std::vector<std::string>* problems) {
  auto document = std::make_unique<SceneDocument>();
  document->entry = entry;
  document->id = engine_.NewSceneId();
  std::ifstream in(entry.file, std::ios::binary);
  if (!in) throw SceneError(entry.file.string() + ": cannot be read");
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = std::move(read).str();
  Json root;
  try {
    root = ParseBoundedJson<Json>(text, entry.file.string());
  } catch (const Json::parse_error& e) {
    throw SceneError(entry.file.string() + ": not valid JSON: " + e.what());
  } catch (const DataError& e) {
    throw SceneError(e.what());
  }
  if (!root.is_object()) throw SceneError(entry.file.string() + ": expected an object");

  Loader loader(engine_, *document, problems);
  try {
    for (const auto& [key, value] : root.items())
      if (key != "objects" && key != "sprites" && key != "sounds" && key != "videos")
        loader.Report("", "unknown field " + key);
    loader.ReadAssets(root);
    static const Json kNoObjects = Json::array();
    auto objects = root.find("objects");
    loader.MakeObjects(objects == root.end() ? kNoObjects : *objects, nullptr);
    loader.LoadFields();
  } catch (...) {
    Discard(*document);
    throw;
  }
  return document;
}

void SceneBuilder::Discard(SceneDocument& document) {
  for (GameObject* root : document.roots) {
    root->parent_ = nullptr;
    engine_.Release(*root);
  }
  document.roots.clear();
}

}  // namespace tales
