/*
 * Builds a scene from its JSON file in three passes: sprites and sounds, then the tree of objects
 * with their components attached, and the component fields last. Fields wait because they may
 * refer to any object of the scene, including one further down the file. The loader hands itself
 * to the field loaders as the context that turns names, ids and paths into references. A
 * FieldError says what is wrong with a value, and the callers that know the place turn it into a
 * SceneError. When a pass fails, the objects made so far are released before the error goes on.
 */
#include "platform/scene_loader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/type_registry.h"

namespace tales {
namespace {

// MakeObject refuses keys outside this list, so a misspelt one is reported and not passed over. A
// new key has to be added here and also read there.
const char* const kObjectKeys[] = {"name",     "id",    "tag",        "active",  "position",
                                   "rotation", "scale", "components", "children"};

// A component whose fields are still to be read. `data` points into the JSON parsed by Build,
// which must stay alive and unchanged until LoadFields is done.
struct PendingComponent {
  Component* component;
  const Json* data;
  std::string objectPath;
};

}  // namespace

// The state of a single build. ReadAssets and MakeObjects fill the tables that the Resolve methods
// search, so both have to be finished before LoadFields runs.
class SceneBuilder::Loader : public LoadContext {
 public:
  Loader(Engine& engine, SceneDocument& document) : engine_(engine), document_(document) {}

  void ReadAssets(const Json& root);
  void MakeObjects(const Json& list, GameObject* parent, const std::string& parentPath);
  void LoadFields();

  ObjectRef ResolveObject(const std::string& reference) override;
  SpriteRef ResolveSprite(const std::string& name) override;
  SoundRef ResolveSound(const std::string& name) override;

  std::vector<GameObject*> made;  // every object, to release them again on failure

 private:
  // Callers count on this not returning: they use an iterator or pointer right after the check
  // that would have failed.
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw SceneError(document_.entry.file.string() + ": " + where + ": " + problem);
  }
  GameObject& MakeObject(const Json& data, GameObject* parent, const std::string& parentPath);

  Engine& engine_;
  SceneDocument& document_;
  // Keys are stored without the '#' that references put in front.
  std::unordered_map<std::string, ObjectRef> ids_;
  std::vector<PendingComponent> components_;
};

namespace {
// Reads a plain value outside LoadFields. The codec asks for a context, so it gets one that
// resolves references to nothing. `what` is put before the message, which tells the reader which
// key was wrong.
template <class V>
V Read(const Json& j, const char* what) {
  struct NoContext : LoadContext {
    ObjectRef ResolveObject(const std::string&) override { return {}; }
    SpriteRef ResolveSprite(const std::string&) override { return nullptr; }
    SoundRef ResolveSound(const std::string&) override { return nullptr; }
  } none;
  V value{};
  try {
    FieldCodec<V>::Load(value, j, none);
  } catch (const FieldError& e) {
    throw FieldError(std::string(what) + ": " + e.what());
  }
  return value;
}

}  // namespace

// Throws FieldError without naming the sprite; ReadAssets adds the name and the file. Keys that
// are left out keep the defaults of Sprite.
SpriteRef ReadSprite(const std::string& name, const Json& data,
                     const std::filesystem::path& folder) {
  if (!data.is_object()) throw FieldError("expected an object");
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  for (const auto& [key, value] : data.items()) {
    if (key == "file") {
      sprite->shape = SpriteShape::Image;
      // A relative path starts at the scene file's folder, while an absolute one replaces the
      // folder altogether.
      sprite->file = folder / Read<std::string>(value, "file");
    } else if (key == "shape") {
      auto shape = Read<std::string>(value, "shape");
      if (shape == "rectangle")
        sprite->shape = SpriteShape::Rectangle;
      else if (shape == "rounded")
        sprite->shape = SpriteShape::RoundedRectangle;
      else if (shape == "circle")
        sprite->shape = SpriteShape::Circle;
      else
        throw FieldError("shape: expected rectangle, rounded or circle");
    } else if (key == "color") {
      sprite->color = Read<Color>(value, "color");
    } else if (key == "size") {
      sprite->size = Read<Vec2>(value, "size");
    } else if (key == "label") {
      sprite->label = Read<std::string>(value, "label");
    } else if (key == "labelColor") {
      sprite->labelColor = Read<Color>(value, "labelColor");
    } else {
      throw FieldError("unknown field " + key);
    }
  }
  return sprite;
}

void SceneBuilder::Loader::ReadAssets(const Json& root) {
  std::filesystem::path folder = document_.entry.file.parent_path();
  if (auto it = root.find("sprites"); it != root.end()) {
    if (!it->is_object()) Fail("sprites", "expected an object of named sprites");
    for (const auto& [name, data] : it->items()) {
      try {
        document_.sprites[name] = ReadSprite(name, data, folder);
      } catch (const FieldError& e) {
        Fail("sprite '" + name + "'", e.what());
      }
    }
  }
  if (auto it = root.find("sounds"); it != root.end()) {
    if (!it->is_object()) Fail("sounds", "expected an object of named sounds");
    for (const auto& [name, data] : it->items()) {
      // "file" has to be the one and only key, so a sound with extra settings is refused.
      if (!data.is_object() || !data.contains("file") || data.size() != 1)
        Fail("sound '" + name + "'", "expected {\"file\": ...}");
      try {
        auto sound = std::make_shared<SoundClip>();
        sound->name = name;
        sound->file = folder / Read<std::string>(data["file"], "file");
        document_.sounds[name] = std::move(sound);
      } catch (const FieldError& e) {
        Fail("sound '" + name + "'", e.what());
      }
    }
  }
}

// Called without a parent for the top list and by MakeObject for a "children" list, so the two
// call each other down the tree. Objects are made in file order, a parent before its children.
void SceneBuilder::Loader::MakeObjects(const Json& list, GameObject* parent,
                                       const std::string& parentPath) {
  if (!list.is_array())
    Fail(parentPath.empty() ? "objects" : parentPath, "expected a list of objects");
  for (const Json& data : list)
    MakeObject(data, parent, parentPath);
}

// Makes one object with its components and everything below it. `path` joins the names with
// slashes, such as "Canvas/Panel/Title", and serves error messages only.
GameObject& SceneBuilder::Loader::MakeObject(const Json& data, GameObject* parent,
                                             const std::string& parentPath) {
  std::string where = parentPath.empty() ? "objects" : "object '" + parentPath + "'";
  if (!data.is_object()) Fail(where, "expected an object");
  auto nameIt = data.find("name");
  if (nameIt == data.end() || !nameIt->is_string()) Fail(where, "an object needs a name");
  std::string path = parentPath.empty() ? nameIt->get<std::string>()
                                        : parentPath + "/" + nameIt->get<std::string>();
  where = "object '" + path + "'";
  for (const auto& [key, value] : data.items())
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      Fail(where, "unknown field " + key);

  GameObject& object = engine_.NewObject(nameIt->get<std::string>(), document_.id);
  made.push_back(&object);
  // Linked into the tree before its values are read: Discard starts from the roots, so an object
  // that failed halfway must already hang on one to be reached.
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    document_.roots.push_back(&object);
  }
  try {
    if (auto it = data.find("id"); it != data.end()) {
      auto id = Read<std::string>(*it, "id");
      // emplace keeps the first entry and returns false for a repeated id, which makes a duplicate
      // an error and not a silent change of target.
      if (!ids_.emplace(id, object.ref()).second) throw FieldError("id: #" + id + " is used twice");
    }
    if (auto it = data.find("tag"); it != data.end()) object.tag = Read<std::string>(*it, "tag");
    if (auto it = data.find("active"); it != data.end())
      object.activeSelf_ = Read<bool>(*it, "active");
    if (auto it = data.find("position"); it != data.end())
      object.transform.localPosition = Read<Vec3>(*it, "position");
    if (auto it = data.find("rotation"); it != data.end())
      object.transform.localRotation = Read<float>(*it, "rotation");
    if (auto it = data.find("scale"); it != data.end()) {
      Vec3 scale = Read<Vec3>(*it, "scale");
      // A scale of two numbers leaves depth alone: [2, 3] becomes (2, 3, 1).
      if (it->size() == 2) scale.z = 1;
      object.transform.localScale = scale;
    }
  } catch (const FieldError& e) {
    Fail(where, e.what());
  }
  if (auto it = data.find("components"); it != data.end()) {
    if (!it->is_array()) Fail(where, "components: expected a list");
    for (const Json& componentData : *it) {
      if (!componentData.is_object() || !componentData.contains("type") ||
          !componentData["type"].is_string())
        Fail(where, "a component needs a type");
      const std::string& typeName = componentData["type"].get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Global().Find(typeName);
      // The registry can also hold types that do not belong on an object, namely records and types
      // without a create function. They are refused just like names it does not know.
      if (type == nullptr || !type->create || type->kind == TypeKind::Record)
        Fail(where, "unknown component " + typeName);
      Component& component = object.Attach(type->create(), *type);
      components_.push_back({&component, &componentData, path});
    }
  }
  if (auto it = data.find("children"); it != data.end()) MakeObjects(*it, &object, path);
  return object;
}

// Goes through the components in the order they were attached, an object's own before those of its
// children.
void SceneBuilder::Loader::LoadFields() {
  for (const PendingComponent& pending : components_) {
    const TypeInfo& type = pending.component->type();
    std::string where = "object '" + pending.objectPath + "': " + type.name;
    for (const auto& [key, value] : pending.data->items()) {
      // MakeObject has already used it to choose the class.
      if (key == "type") continue;
      // Taken before the lookup because it is a switch that components share and not a field of
      // the type. A type that describes a field of this name would never see it loaded from here.
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(where + ": enabled", "expected true or false");
        pending.component->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (field == nullptr) Fail(where, "unknown field " + key);
      try {
        // A field that holds a reference comes back into the Resolve methods through *this. What
        // they throw is caught below and gains the object, type and key.
        field->load(pending.component, value, *this);
      } catch (const FieldError& e) {
        const char* rest = e.what();
        Fail(where + ": " + key, rest);
      }
    }
  }
}

// "#door" is looked up as an id; anything else is a path from a root. "Canvas/Panel/Title" picks a
// root named "Canvas" and asks it for "Panel/Title".
ObjectRef SceneBuilder::Loader::ResolveObject(const std::string& reference) {
  if (!reference.empty() && reference[0] == '#') {
    auto it = ids_.find(reference.substr(1));
    if (it == ids_.end()) throw FieldError("no object with id " + reference);
    return it->second;
  }
  auto slash = reference.find('/');
  // Without a slash the position is npos, and substr then takes the whole reference.
  std::string rootName = reference.substr(0, slash);
  // Roots may share a name, so one that lacks the rest of the path does not end the search. The
  // first root in file order that has it wins.
  for (GameObject* root : document_.roots) {
    if (root->name != rootName) continue;
    GameObject* found = slash == std::string::npos ? root : root->Find(reference.substr(slash + 1));
    if (found != nullptr) return found->ref();
  }
  throw FieldError("no object at " + reference);
}

// An unknown name is an error and not an empty reference, so a misspelt sprite stops the load.
SpriteRef SceneBuilder::Loader::ResolveSprite(const std::string& name) {
  auto it = document_.sprites.find(name);
  if (it == document_.sprites.end()) throw FieldError("no sprite named " + name);
  return it->second;
}

SoundRef SceneBuilder::Loader::ResolveSound(const std::string& name) {
  auto it = document_.sounds.find(name);
  if (it == document_.sounds.end()) throw FieldError("no sound named " + name);
  return it->second;
}

// Up to the point where the loader is made no object exists, so those errors are thrown without
// any cleanup.
std::unique_ptr<SceneDocument> SceneBuilder::Build(const SceneEntry& entry) {
  auto document = std::make_unique<SceneDocument>();
  document->entry = entry;
  document->id = engine_.NewSceneId();
  std::ifstream in(entry.file, std::ios::binary);
  if (!in) throw SceneError(entry.file.string() + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw SceneError(entry.file.string() + ": not valid JSON: " + e.what());
  }
  if (!root.is_object()) throw SceneError(entry.file.string() + ": expected an object");
  for (const auto& [key, value] : root.items())
    if (key != "objects" && key != "sprites" && key != "sounds")
      throw SceneError(entry.file.string() + ": unknown field " + key);

  Loader loader(engine_, *document);
  try {
    loader.ReadAssets(root);
    // A scene without "objects" is allowed and stays empty. As a named constant it lets the choice
    // below yield a reference; a temporary copy would be gone before LoadFields follows the
    // pointers kept into the list.
    static const Json kNoObjects = Json::array();
    auto objects = root.find("objects");
    loader.MakeObjects(objects == root.end() ? kNoObjects : *objects, nullptr, "");
    loader.LoadFields();
  } catch (...) {
    // The document holds plain pointers to its roots, so destroying it would not release the
    // objects from the engine.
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
  // With the list empty, a second call on the same document does nothing.
  document.roots.clear();
}

}  // namespace tales
