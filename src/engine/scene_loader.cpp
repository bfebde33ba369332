/*
 * Turns a scene's JSON file into a SceneDocument with its assets, objects and components. Open
 * parses the file and hands the parsed tree to a Loader, which works in three passes: sprites,
 * sounds and videos, then the object tree with its components attached, then the components'
 * fields. Fields come last because they may refer to an asset or object anywhere in the file, and
 * the Loader answers those look-ups from what the earlier passes gathered. A problem either ends
 * the load with a SceneError or, when the caller gives a list, is collected there while the rest
 * is read. If an exception ends the passes, the objects made so far are released before it goes on
 * to the caller.
 */
#include "engine/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>

#include "base/json_depth.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/scene_members.h"
#include "engine/type_registry.h"

namespace tales {
namespace {

// A scene file is read with simdjson and walked as it stands; fields load from its values in
// place. Nothing is built for the file as a whole, which is most of a plain parse.
using Node = simdjson::dom::element;

// A component attached in the object pass whose fields are still to be read. The data is a view
// into the parser's tree, not a copy, so it is good only while the parser in Open lives.
struct PendingComponent {
  Component* component;
  Node data;
};

SceneValue Value(Node node) {
  return SceneValueAccess::Wrap(node);
}

}  // namespace

// The state of one load, and also the context that field readers call back to turn references into
// objects and assets. It must not outlive the parser in Open, because the nodes it keeps point
// there.
class SceneBuilder::Loader : public LoadContext {
 public:
  // With `problems`, each problem is kept there and loading goes on with the next part.
  Loader(Engine& engine, SceneDocument& document, std::vector<std::string>* kept)
      : engine_(engine), document_(document), problems_(kept) {}

  void ReadAssets(const SceneMembers& root);
  void MakeObjects(Node list, GameObject* parent);
  void LoadFields();

  ObjectRef ResolveObject(const std::string& reference) override;
  SpriteRef ResolveSprite(const std::string& name) override;
  SoundRef ResolveSound(const std::string& name) override;
  VideoRef ResolveVideo(const std::string& name) override;
  const Engine* engine() const override { return &engine_; }

  std::vector<GameObject*> made;  // every object, to release them again on failure
  std::size_t components() const { return components_.size(); }

  // A problem after which the rest of the file can still be read; `where` may be empty.
  void Report(const std::string& where, const std::string& problem) const {
    // Fail does not return, so the line after it runs only with a list to add to.
    if (problems_ == nullptr) Fail(where, problem);
    problems_->push_back(Message(where, problem));
  }

 private:
  std::string Message(const std::string& where, const std::string& problem) const {
    return document_.entry.file.string() + ": " + (where.empty() ? "" : where + ": ") + problem;
  }
  // Ends the load even when problems are being collected; used directly where a whole list has the
  // wrong form.
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw SceneError(Message(where, problem));
  }
  // Loads one field, keeping every problem inside it when they are collected; `where` names its
  // place, made only for a problem.
  template <class Where>
  void LoadField(const FieldInfo& field, void* object, const SceneValue& value, Where where);
  GameObject& MakeObject(const SceneMembers& data, GameObject* parent);
  static std::string Place(const GameObject& object);
  // Scene files name a few types many times over: the last one found is kept at hand.
  const TypeInfo* FindType(std::string_view name) {
    // A failed look-up leaves null here, so an unknown name is looked up afresh each time and
    // never taken for a hit.
    if (lastType_ == nullptr || lastType_->name != name)
      lastType_ = TypeRegistry::Global().Find(name);
    return lastType_;
  }

  Engine& engine_;
  SceneDocument& document_;
  // Keys are the ids as the file gives them, without the '#' that marks them in a reference.
  std::unordered_map<std::string, ObjectRef> ids_;
  // In file order, an object's own components before those of its children; LoadFields follows the
  // same order.
  std::vector<PendingComponent> components_;
  // Null means that the first problem throws.
  std::vector<std::string>* problems_;
  const TypeInfo* lastType_ = nullptr;
};

namespace {
// Reads a value that needs nothing from the scene: references in it would resolve to nothing. An
// error passes through Within with the field's name, so that the message can say where it arose.
template <class V, SceneData J>
V Read(const J& j, const char* what) {
  struct NoContext : LoadContext {
    ObjectRef ResolveObject(const std::string&) override { return {}; }
    SpriteRef ResolveSprite(const std::string&) override { return nullptr; }
    SoundRef ResolveSound(const std::string&) override { return nullptr; }
    VideoRef ResolveVideo(const std::string&) override { return nullptr; }
  } none;
  V value{};
  try {
    LoadValue(value, j, none);
  } catch (const DataError& e) {
    throw e.Within(what);
  }
  return value;
}

// Compares whole steps of the path, so "a/../b.png" is caught while "a..b.png" is not.
bool HasParentStep(const std::filesystem::path& file) {
  return std::any_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
}

// Scenes come from downloads too, so a file they name must stay within their own folder.
std::filesystem::path AssetFile(const std::filesystem::path& folder, const Json& value) {
  std::filesystem::path file = Read<std::string>(value, "file");
  // Checked before the join: the / operator drops the folder when its right side is absolute, and
  // an empty name would give the folder itself.
  if (file.empty() || file.is_absolute() || HasParentStep(file))
    throw DataError("file: " + file.string() + " is not a path inside the scene's folder");
  return folder / file;
}

// Any case of ".svg", so no spelling of it slips through.
bool IsDrawingFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the cast to unsigned char.
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".svg" || extension == ".svgz";
}

// A drawing of the clip-art folder, named by its path there.
std::string DrawingPath(const Json& value) {
  // Unlike IsDrawingFile this accepts the lower-case ending only: "animals/cat.svg" passes,
  // "animals/cat.SVG" does not. An empty name fails too, as it has no extension.
  auto drawing = Read<std::string>(value, "drawing");
  std::filesystem::path path = drawing;
  if (path.is_absolute() || HasParentStep(path) || path.extension() != ".svg")
    throw DataError("drawing: " + drawing + " is not the path of an .svg file under " +
                    kDrawingsFolder);
  return drawing;
}

}  // namespace

// Builds one sprite and throws DataError at the first bad or unknown field, so a caller gets a
// complete sprite or none.
SpriteRef ReadSprite(const std::string& name, const Json& data, const std::filesystem::path& folder,
                     SpritePictures allowed) {
  if (!data.is_object()) throw DataError("expected an object");
  constexpr const char* kPacked =
      " is an SVG drawing; downloaded content shows the PNG pictures packing makes of it";
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  for (const auto& [key, value] : data.items()) {
    if (key == "file") {
      sprite->shape = SpriteShape::Image;
      sprite->file = AssetFile(folder, value);
      if (allowed == SpritePictures::PicturesOnly && IsDrawingFile(sprite->file))
        throw DataError("file: " + Read<std::string>(value, "file") + kPacked);
    } else if (key == "drawing") {
      sprite->shape = SpriteShape::Image;
      sprite->drawing = DrawingPath(value);
      if (allowed == SpritePictures::PicturesOnly)
        throw DataError("drawing: " + sprite->drawing + kPacked);
      // Relative to the drawings folder, not to the scene's folder as with "file".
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
  // Tested after the loop, so the answer does not depend on which key comes first; both keys set
  // the same file member.
  if (data.contains("file") && data.contains("drawing"))
    throw DataError("file and drawing: a sprite shows one picture");
  return sprite;
}

// Must run before LoadFields, whose look-ups search the maps filled here. One bad asset is
// reported and skipped, but a list that is not an object ends the load.
void SceneBuilder::Loader::ReadAssets(const SceneMembers& root) {
  std::filesystem::path folder = document_.entry.file.parent_path();
  if (const Node* sprites = root.Find("sprites")) {
    if (!sprites->is_object()) Fail("sprites", "expected an object of named sprites");
    for (const auto& [key, data] : SceneMembers(*sprites)) {
      const std::string name(key);
      try {
        // The right side of an assignment is evaluated first, so a sprite that throws leaves no
        // empty entry under its name.
        document_.sprites[name] = ReadSprite(
            name, Value(data).ToJson(), folder,
            document_.entry.downloaded ? SpritePictures::PicturesOnly : SpritePictures::AnyKind);
      } catch (const DataError& e) {
        Report("sprite '" + name + "'", e.what());
      }
    }
  }
  // Sounds and videos: each {"file": ...}.
  auto readFiles = [&](const char* kind, const char* what, auto& into, auto make) {
    const Node* list = root.Find(kind);
    if (list == nullptr) return;
    if (!list->is_object()) Fail(kind, std::string("expected an object of named ") + kind);
    for (const auto& [key, node] : SceneMembers(*list)) {
      const std::string name(key);
      const Json data = Value(node).ToJson();
      // Having "file" and a size of one together mean that there is no other key.
      if (!data.is_object() || !data.contains("file") || data.size() != 1) {
        Report(std::string(what) + " '" + name + "'", "expected {\"file\": ...}");
        continue;
      }
      try {
        // Stored only once it is complete: if AssetFile throws, the map has no entry for this
        // name.
        auto asset = make();
        asset->name = name;
        asset->file = AssetFile(folder, data["file"]);
        into[name] = std::move(asset);
      } catch (const DataError& e) {
        Report(std::string(what) + " '" + name + "'", e.what());
      }
    }
  };
  readFiles("sounds", "sound", document_.sounds, [] { return std::make_shared<SoundClip>(); });
  readFiles("videos", "video", document_.videos, [] { return std::make_shared<VideoClip>(); });
}

// Makes the objects of one list, under the given parent or as roots when it is null. It and
// MakeObject call each other down the tree, as deep as the parsed JSON nests. An entry without a
// proper name is reported and skipped along with everything beneath it.
void SceneBuilder::Loader::MakeObjects(Node list, GameObject* parent) {
  if (!list.is_array()) Fail(parent ? Place(*parent) : "objects", "expected a list of objects");
  const simdjson::dom::array objects(list);
  // Counts this list alone; each nested list reserves for itself when it is reached.
  engine_.ReserveObjects(objects.size());
  for (Node data : objects) {
    auto outer = [&] { return parent ? Place(*parent) : std::string("objects"); };
    if (!data.is_object()) {
      Report(outer(), "expected an object");
      continue;
    }
    const SceneMembers members(data);
    // MakeObject reads the name without checking it again, so this test has to come first.
    const Node* name = members.Find("name");
    if (name == nullptr || !name->is_string()) {
      Report(outer(), "an object needs a name");
      continue;
    }
    MakeObject(members, parent);
  }
}

// Places in messages are built only when something fails: loading stays cheap.
std::string SceneBuilder::Loader::Place(const GameObject& object) {
  // Walks up the parents, putting each name in front: "on" under "3" under "Star" gives object
  // 'Star/3/on'.
  std::string path = object.name;
  for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
    path = o->name + "/" + path;
  return "object '" + path + "'";
}

// Makes one object, its components and then its descendants. The data must hold a "name" that is a
// string, as MakeObjects has checked.
GameObject& SceneBuilder::Loader::MakeObject(const SceneMembers& data, GameObject* parent) {
  GameObject& object =
      engine_.NewObject(std::string(std::string_view(*data.Find("name"))), document_.id);
  made.push_back(&object);
  // Linked before any field is read, so that Place can give the full path in a message and Discard
  // finds a new root in the document's list.
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->ChildList().push_back(&object);
  } else {
    document_.roots.push_back(&object);
  }
  // Only noted in the loop and handled after it, so the object's own values are set first wherever
  // the file puts these two keys.
  const Node* components = nullptr;
  const Node* children = nullptr;
  for (const auto& [key, node] : data) {
    // The try covers a single member, so when problems are collected a bad one does not keep the
    // others from being read.
    try {
      if (key == "name") {
        continue;
      } else if (key == "components") {
        components = &node;
        continue;
      } else if (key == "children") {
        children = &node;
        continue;
      }
      const SceneValue value = Value(node);
      if (key == "id") {
        auto id = Read<std::string>(value, "id");
        // emplace does not overwrite: with a repeated id, the first object keeps it.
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
        // A scale of two numbers leaves depth unscaled: 2 and 3 become 2, 3, 1.
        if (value.size() == 2) scale.z = 1;
        object.transform.localScale = scale;
      } else {
        throw DataError("unknown field " + std::string(key));
      }
    } catch (const DataError& e) {
      Report(Place(object), e.what());
    }
  }
  if (components != nullptr && !components->is_array()) {
    Report(Place(object), "components: expected a list");
    // The object goes on without components; its children are still made.
    components = nullptr;
  }
  if (components != nullptr) {
    const simdjson::dom::array list(*components);
    object.components_.reserve(list.size());
    for (Node componentData : list) {
      std::string_view typeName;
      // A missing "type" and one that is not a string both surface as an error from this one chain
      // of calls.
      if (!componentData.is_object() ||
          componentData["type"].get_string().get(typeName) != simdjson::SUCCESS) {
        Report(Place(object), "a component needs a type");
        continue;
      }
      const TypeInfo* info = FindType(typeName);
      // A record, or a type without a create function, cannot be attached, so it gets the same
      // message as a name that is not registered.
      if (info == nullptr || !info->create || info->kind == TypeKind::Record) {
        Report(Place(object), "unknown component " + std::string(typeName));
        continue;
      }
      Component& component = object.Attach(info->create(), *info);
      // The pointer stays good as more components are attached: the object's list holds them by
      // unique_ptr, so growing it does not move them.
      components_.push_back({&component, componentData});
    }
  }
  if (children != nullptr) MakeObjects(*children, &object);
  return object;
}

// Needs the whole object tree and all ids in place, since a field may refer to an object that
// comes later in the file.
void SceneBuilder::Loader::LoadFields() {
  for (const PendingComponent& pending : components_) {
    const TypeInfo& type = pending.component->type();
    auto where = [&] { return Place(pending.component->gameObject()) + ": " + type.name; };
    for (const SceneMembers::Member& member : SceneMembers(pending.data)) {
      const std::string_view key = member.first;
      const Node value = member.second;
      // Already used by MakeObject to choose the component.
      if (key == "type") continue;
      if (key == "enabled") {
        // Asked before converting, because simdjson's conversion throws its own error type on a
        // mismatch, which the DataError handlers here would not catch.
        if (value.is_bool())
          pending.component->SetEnabled(bool(value));
        else
          Report(where() + ": enabled", "expected true or false");
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (field == nullptr)
        Report(where(), "unknown field " + std::string(key));
      else
        LoadField(*field, pending.component, Value(value),
                  [&] { return where() + ": " + std::string(key); });
    }
  }
}

template <class Where>
void SceneBuilder::Loader::LoadField(const FieldInfo& field, void* object, const SceneValue& value,
                                     Where where) {
  // Gathers what readers add through the context's problems pointer as well as an error that
  // escapes them. Without a list to keep them, at most one error lands here, and reporting it
  // below throws.
  std::vector<DataError> inner;
  if (problems_ != nullptr) this->problems = &inner;
  try {
    field.read(object, value, *this);
  } catch (const DataError& e) {
    inner.push_back(e);
  }
  // Cleared before reporting, as it points to a local vector that is about to go.
  this->problems = nullptr;
  for (const DataError& e : inner)
    Report(where(), e.what());
}

// Takes "#id" or a path from a root. For "Star/3/on" the root name is "Star" and the remainder
// "3/on" is searched beneath it. Roots may share a name, so when the path is not found under one,
// the next is tried.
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

// Like the other look-ups, throws DataError for an unknown name; LoadField catches it and adds the
// component and field.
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

// Strict loading: the first problem throws SceneError and no document is returned.
std::unique_ptr<SceneDocument> SceneBuilder::Build(const SceneEntry& entry) {
  return Open(entry, nullptr);
}

// Returns the document with whatever could be read and adds a message to the list for each
// problem. A file that cannot be read, is not valid JSON or has no object at the top still throws.
std::unique_ptr<SceneDocument> SceneBuilder::BuildKeepingProblems(
    const SceneEntry& entry, std::vector<std::string>& problems) {
  return Open(entry, &problems);
}

// The parser is a local here and is used for nothing else once the Loader starts, which keeps the
// Loader's nodes valid through all passes.
std::unique_ptr<SceneDocument> SceneBuilder::Open(const SceneEntry& entry,
                                                  std::vector<std::string>* problems) {
  auto document = std::make_unique<SceneDocument>();
  document->entry = entry;
  // Needed before any object is made, as each one is created with this id.
  document->id = engine_.NewSceneId();
  simdjson::padded_string text;
  if (simdjson::padded_string::load(entry.file.string()).get(text) != simdjson::SUCCESS)
    throw SceneError(entry.file.string() + ": cannot be read");
  // simdjson bounds the nesting itself, so a file is not scanned for it first.
  simdjson::dom::parser parser;
  Node root;
  if (parser.allocate(text.size(), kMaxJsonDepth) != simdjson::SUCCESS ||
      parser.parse(text).get(root) != simdjson::SUCCESS) {
    // Not JSON, nested too deep, or JSON that simdjson does not hold (such as a whole number
    // past 64 bits): Json's own parse says which, as scene errors always have, and what it
    // accepts is read in its own writing.
    Json parsed;
    try {
      parsed = ParseBoundedJson<Json>(text, entry.file.string());
    } catch (const Json::exception& e) {
      throw SceneError(entry.file.string() + ": not valid JSON: " + e.what());
    } catch (const DataError& e) {
      // Passed on as it is: the file's name was already given to ParseBoundedJson.
      throw SceneError(e.what());
    }
    // Writing it out again turns values into a form simdjson can hold: 18446744073709551616, which
    // is 2^64, is kept by Json as a double and written as 1.8446744073709552e+19.
    text = simdjson::padded_string(parsed.dump());
    if (parser.parse(text).get(root) != simdjson::SUCCESS)
      throw SceneError(entry.file.string() + ": cannot be read");
  }
  if (!root.is_object()) throw SceneError(entry.file.string() + ": expected an object");

  Loader loader(engine_, *document, problems);
  try {
    const SceneMembers members(root);
    // Comes before any object is made, so in strict loading a misspelt section such as "object"
    // stops the load early.
    for (const auto& [key, value] : members)
      if (key != "objects" && key != "sprites" && key != "sounds" && key != "videos")
        loader.Report("", "unknown field " + std::string(key));
    loader.ReadAssets(members);
    const Node* objects = members.Find("objects");
    // A file without "objects" is accepted and gives a scene with no roots.
    if (objects != nullptr) loader.MakeObjects(*objects, nullptr);
    loader.LoadFields();
    document->components = loader.components();
  } catch (...) {
    // The document holds its roots as plain pointers, so destroying it would not give the objects
    // back to the engine.
    Discard(*document);
    throw;
  }
  return document;
}

// Gives the document's objects back to the engine, starting from the roots. Emptying the list
// leaves no pointers to released objects and makes a second call do nothing.
void SceneBuilder::Discard(SceneDocument& document) {
  for (GameObject* root : document.roots) {
    root->parent_ = nullptr;
    engine_.Release(*root);
  }
  document.roots.clear();
}

}  // namespace tales
