#include "app/validate_tool.h"

#include <iostream>

#include "app/all_types.h"
#include "app/arguments.h"
#include "app/build_scenes.h"
#include "app/stretched_pictures.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace tales::app {
namespace {

void CheckTree(const GameObject& object, const std::string& file, const std::string& path,
               std::vector<std::string>& problems) {
  for (const auto& component : object.components()) {
    std::vector<std::string> found;
    component->Validate(found);
    for (const std::string& problem : found)
      problems.push_back(file + ": object '" + path + "': " + component->type().name + ": " +
                         problem);
  }
  for (const GameObject* child : object.children())
    CheckTree(*child, file, path + "/" + child->name, problems);
}

}  // namespace

std::vector<std::string> ValidateScenes(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) return {folder.string() + ": not a folder"};
  return ValidateSceneFiles(FindBuildScenes(folder));
}

std::vector<std::string> ValidateSceneFiles(const std::vector<SceneEntry>& scenes) {
  RegisterAllTypes();
  std::vector<std::string> problems;
  Engine engine;
  for (const SceneEntry& scene : scenes) {
    try {
      SceneBuilder builder(engine);
      auto document = builder.Build(scene);
      for (const GameObject* root : document->roots)
        CheckTree(*root, scene.file.string(), root->name, problems);
      builder.Discard(*document);
    } catch (const SceneError& e) {
      problems.push_back(e.what());
    }
  }
  return problems;
}

int RunValidate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  try {
    Arguments args(words, {}, {});
    if (args.positional().size() != 1) throw UsageError("usage: tales validate DIR");
    auto problems = ValidateScenes(args.positional()[0]);
    for (const std::string& problem : problems)
      out << problem << '\n';
    WarnOfStretchedPictures(args.positional()[0], out);
    return problems.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    err << "tales validate: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace tales::app
