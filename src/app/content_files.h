#pragma once
// The files of a content folder by what they are, as `tales validate` checks them:
//   settings.json                    the shipped settings
//   scenes/**/*.json                 the application's own scenes
//   books/<Key>/*.json               one book's scene, at the top of its folder
//   bundles/<Name>/*.json            a bundle's scenes, and bundle.json its named assets
//   packages/<Name>/*.json           one package's scene
// Pictures, sounds and scripts (tour.txt) are the scenes' and the tools' own and are not
// checked; any other file is one the content folder has no use for.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace tales::app {

enum class ContentFileKind {
  Settings,
  OwnScene,        // the application's own, under scenes/
  DeliveredScene,  // a book, bundle or package scene
  BundleList,      // bundle.json
  PackageList,     // package.json, which packing writes
  Ignored,         // pictures, sounds, scripts
  Unknown,
};

struct ContentFile {
  ContentFileKind kind = ContentFileKind::Unknown;
  std::filesystem::path file;
  SceneEntry scene;  // for the scene kinds
};

// True for a folder laid out as a content folder rather than a folder of scene files.
bool IsContentFolder(const std::filesystem::path& folder);

// Every file under `folder`, sorted by path within each part of the layout. Problems of the
// layout itself (a book without its one scene file, a stray file beside the book folders) go
// to `problems`.
std::vector<ContentFile> ListContentFiles(const std::filesystem::path& folder,
                                          std::vector<std::string>& problems);

}  // namespace tales::app
