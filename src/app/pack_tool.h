#pragma once
// `tales pack-content SRC OUT`: turns the books of a content folder from their source form into a
// folder ready to serve as static files.
//
//   SRC/books/<ContentKey>/   one book opened by content key: one scene file (*.json) at the top
//                             and the files it uses, in any subfolders
//   SRC/bundles/<Name>/       a bundle of the older path: its scene files at the top, the files
//                             they use, and optionally "bundle.json" with {"assets": {...}}, the
//                             named sprites and sounds an asset loader takes from it
//   SRC/packages/<Name>/      a content package: one scene file at the top and its files
//
// becomes
//
//   OUT/catalog.json                          every content key with its scene and bundles
//   OUT/addressables/<key>-<digest>.zip       one bundle per book
//   OUT/bundles/2022-1/<Name>.zip             the bundles of the older path
//   OUT/packages/index.json                   the packages and their archives
//   OUT/packages/<Name>-<digest>.zip
//
// No SVG is packed: the sprites that show one name PNG pictures made from it (see
// pack_drawings.h). The digest in a file name is the first 12 hexadecimal digits of its SHA-256, so
// a changed book gets a new address and caches never confuse the two. The same source packs to the
// same bytes. OUT is replaced only when it is absent, empty or an earlier pack, which its marker
// file shows.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

// The folder that bundle addresses of the older path name.
inline constexpr const char* kBundleFolder = "2022-1";

// The file in every pack that lets packing again replace the folder.
inline constexpr const char* kPackMarker = ".tales-pack";

struct PackSummary {
  std::size_t books = 0;
  std::size_t bundles = 0;
  std::size_t packages = 0;
};

// Runs the independent steps on `workers` at once (0: one for each processor); the bytes are the
// same for any number. Throws std::runtime_error naming the folder or file at fault; OUT is then
// left as it was.
PackSummary PackContent(const std::filesystem::path& source, const std::filesystem::path& out,
                        unsigned workers = 0);

int RunPackContent(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
