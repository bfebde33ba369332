#pragma once
// The content catalogue: which scene each content key opens and which bundles it needs.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/net/remote_file.h"

namespace tales::addressables {

// A bundle's digest names it in the cache.
using BundleInfo = net::RemoteFile;

struct KeyInfo {
  std::string sceneName;
  std::string scenePath;  // as scene-loaded listeners hear it, "Books/Kolobok/Kolobok"
  std::string sceneFile;  // inside the first bundle
  std::vector<BundleInfo> bundles;
};

struct Catalogue {
  std::map<std::string, KeyInfo, std::less<>> keys;
};

// Bounds on what a catalogue may hold.
inline constexpr std::size_t kMaxKeys = 10'000;
inline constexpr std::size_t kMaxBundlesPerKey = 64;
inline constexpr std::size_t kMaxTextLength = 2048;

// Throws DataError naming the place ("keys.K.scene: no name") when the text is not a usable
// catalogue.
Catalogue ParseCatalogue(std::string_view text);

}  // namespace tales::addressables
