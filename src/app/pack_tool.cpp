#include "app/pack_tool.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/arguments.h"
#include "app/build_scenes.h"
#include "app/content_scenes.h"
#include "app/pack_drawings.h"
#include "app/pack_jobs.h"
#include "app/pack_lessons.h"
#include "app/validate_tool.h"
#include "app/voice_maker.h"
#include "base/json_depth.h"
#include "delivery/net/remote_file.h"
#include "delivery/net/sha256.h"
#include "delivery/net/zip_archive.h"
#include "render/svg_picture.h"
#include "services/temporary_files.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kDigestInName = 12;
constexpr double kMostJobs = 1024;

[[noreturn]] void Fail(const std::string& problem) {
  throw std::runtime_error(problem);
}

// The source folders of one kind, sorted by name; none when the kind is absent.
std::vector<fs::path> SourceFolders(const fs::path& folder) {
  std::vector<fs::path> found;
  if (!fs::exists(folder)) return found;
  if (!fs::is_directory(folder)) Fail(folder.string() + ": not a folder");
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_symlink() || !item.is_directory())
      Fail(item.path().string() + ": expected only folders here, one per book");
    if (!IsPlainName(item.path().filename().string()))
      Fail(item.path().string() +
           ": a name of up to 64 letters, digits, '-', '_' or '.' is needed");
    found.push_back(item.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

fs::path OnlySceneFile(const fs::path& folder) {
  auto scenes = SceneFiles(folder);
  if (scenes.size() != 1)
    Fail(folder.string() + ": expected one scene file (*.json) at the top, found " +
         std::to_string(scenes.size()));
  return scenes.front();
}

json SceneRecord(const fs::path& file, const std::string& pathPrefix) {
  auto name = file.stem().string();
  return {{"name", name}, {"path", pathPrefix + name}, {"file", file.filename().string()}};
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One book, bundle or package on its way into its archive.
struct FolderPack {
  enum class Kind { Book, Bundle, Package };
  FolderPack(Kind of, fs::path at)
      : kind(of), folder(std::move(at)), name(folder.filename().string()) {}

  Kind kind;
  fs::path folder;
  std::string name;
  std::vector<fs::path> scenes;
  json list;  // a bundle's bundle.json or a package's package.json
  net::ZipWriter writer;
  std::unique_ptr<DrawingPacker> drawings;
  std::map<std::string, std::shared_future<std::string>> lessons;
};

class Packer {
 public:
  // The pictures drawn go to `scratch` until the archives take them.
  Packer(fs::path source, fs::path staging, JobPool& jobs, fs::path scratch)
      : source_(std::move(source)),
        staging_(std::move(staging)),
        jobs_(jobs),
        scratch_(std::move(scratch)) {
    // Built-in scene names are taken: a downloaded scene of the same name would never be fetched.
    if (fs::is_directory(source_ / "scenes"))
      for (const SceneEntry& scene : FindBuildScenes(source_ / "scenes"))
        sceneOwners_[scene.name] = scene.file.string();
  }

  // Each folder is read, its drawings and lessons handed to the jobs and its voices spoken (they
  // go ahead of the drawings, which go on meanwhile); the archives are written last, in the
  // folders' order.
  PackSummary Pack() {
    std::vector<FolderPack> folders;
    using Kind = FolderPack::Kind;
    for (const fs::path& book : SourceFolders(source_ / "books")) {
      FolderPack& pack = folders.emplace_back(Kind::Book, book);
      pack.scenes = {OnlySceneFile(book)};
      Claim(pack.scenes.front(), "Books/" + pack.name + "/");
      Start(pack);
      AddVoices(pack);
    }
    for (const fs::path& folder : SourceFolders(source_ / "bundles")) {
      FolderPack& pack = folders.emplace_back(Kind::Bundle, folder);
      pack.scenes = SceneFiles(folder);
      json scenes = json::array();
      for (const fs::path& scene : pack.scenes) {
        Claim(scene, "Bundles/" + pack.name + "/");
        scenes.push_back(SceneRecord(scene, "Bundles/" + pack.name + "/"));
      }
      pack.list = {{"format", 1}, {"scenes", scenes}, {"assets", json::object()}};
      if (fs::exists(folder / kBundleList)) {
        json given = ParseJson(folder / kBundleList);
        if (!given.is_object() || given.size() != 1 || !given.contains("assets") ||
            !given["assets"].is_object())
          Fail((folder / kBundleList).string() + ": expected {\"assets\": {...}}");
        pack.list["assets"] = given["assets"];
      }
      if (scenes.empty() && pack.list["assets"].empty())
        Fail(folder.string() + ": a bundle needs scene files or named assets");
      Start(pack, &pack.list["assets"]);
      AddVoices(pack);
    }
    for (const fs::path& folder : SourceFolders(source_ / "packages")) {
      FolderPack& pack = folders.emplace_back(Kind::Package, folder);
      pack.scenes = {OnlySceneFile(folder)};
      Claim(pack.scenes.front(), "Packages/" + pack.name + "/");
      pack.list = {
          {"format", 1},
          {"scenes",
           json::array({SceneRecord(pack.scenes.front(), "Packages/" + pack.name + "/")})}};
      Start(pack);
      AddVoices(pack);
    }

    PackSummary summary;
    json keys = json::object(), packages = json::object();
    for (FolderPack& pack : folders) {
      Finish(pack);
      switch (pack.kind) {
        case Kind::Book:
          keys[pack.name] = {
              {"scene", SceneRecord(pack.scenes.front(), "Books/" + pack.name + "/")},
              {"bundles",
               json::array({WriteNamedByDigest(pack.writer, "addressables", pack.name).ToJson()})}};
          ++summary.books;
          break;
        case Kind::Bundle:
          Add(pack.writer, kBundleList, pack.list.dump(2) + "\n");
          fs::create_directories(staging_ / "bundles" / kBundleFolder);
          WriteArchive(pack.writer, fs::path("bundles") / kBundleFolder / (pack.name + ".zip"));
          ++summary.bundles;
          break;
        case Kind::Package:
          Add(pack.writer, kPackageList, pack.list.dump(2) + "\n");
          packages[pack.name] = WriteNamedByDigest(pack.writer, "packages", pack.name).ToJson();
          ++summary.packages;
          break;
      }
    }
    Write("catalog.json", json{{"format", 1}, {"keys", keys}});
    fs::create_directories(staging_ / "packages");
    Write("packages/index.json", json{{"format", 1}, {"packages", packages}});

    std::vector<SceneEntry> scenes(claimed_.begin(), claimed_.end());
    auto problems = ValidateSceneFiles(scenes);
    if (!problems.empty()) {
      std::string all;
      for (const auto& problem : problems)
        all += (all.empty() ? "" : "\n") + problem;
      Fail(all);
    }
    return summary;
  }

 private:
  // Each scene name belongs to one scene file.
  void Claim(const fs::path& scene, const std::string& pathPrefix) {
    auto name = scene.stem().string();
    auto [owner, fresh] = sceneOwners_.emplace(name, scene.string());
    if (!fresh) Fail(scene.string() + ": the scene name " + name + " is taken by " + owner->second);
    claimed_.push_back({name, pathPrefix + name, scene});
  }

  static json ParseJson(const fs::path& file) {
    try {
      return json::parse(ReadText(file), JsonDepthLimit(file.string()));
    } catch (const json::exception& e) {
      Fail(file.string() + ": not valid JSON: " + e.what());
    }
  }

  // Every file of the folder but its SVGs: the sprites of its scenes (and of `assets`, a bundle's
  // named assets) that show one are rewritten to name the PNG pictures made from it, which the
  // jobs draw, as they make the videos of its lessons.
  void Start(FolderPack& pack, json* assets = nullptr) {
    const fs::path& folder = pack.folder;
    if (const Result<void> added = pack.writer.AddFolder(folder); !added)
      Fail(folder.string() + ": " + added.error());
    const fs::path pictures = scratch_ / std::to_string(++started_);
    fs::create_directory(pictures);
    pack.drawings = std::make_unique<DrawingPacker>(folder, jobs_, pictures);
    for (const fs::path& scene : SceneFiles(folder)) {
      json data = ParseJson(scene);
      auto sprites = data.is_object() ? data.find("sprites") : data.end();
      if (sprites != data.end() && pack.drawings->Rewrite(*sprites, scene.string()))
        Add(pack.writer, scene.filename().string(), data.dump(2) + "\n");
    }
    if (assets != nullptr && assets->is_object())
      for (auto& [name, asset] : assets->items())
        if (asset.is_object() && asset.contains("sprite"))
          pack.drawings->RewriteSprite(name, asset["sprite"], (folder / kBundleList).string());
    pack.lessons = MakeLessonVideos(folder, jobs_);
    for (const auto& item : fs::recursive_directory_iterator(folder))
      if (item.is_regular_file() &&
          (render::IsSvgFile(item.path()) || IsLessonList(folder, item.path())))
        pack.writer.Remove(item.path().lexically_relative(folder).generic_string());
  }

  // The voices of the texts read aloud in the folder's scenes, beside the scene files.
  void AddVoices(FolderPack& pack) {
    for (auto& [name, bytes] : MakeVoices(pack.scenes, pack.folder.string(), jobs_)) {
      if (fs::exists(pack.folder / name))
        Fail((pack.folder / name).string() + ": the packer makes this file; move it elsewhere");
      Add(pack.writer, name, std::move(bytes));
    }
  }

  // The pictures and videos the jobs made.
  static void Finish(FolderPack& pack) {
    for (const auto& [name, file] : pack.drawings->TakePictures())
      if (const Result<void> added = pack.writer.AddFile(name, file); !added) Fail(added.error());
    for (auto& [name, video] : pack.lessons)
      Add(pack.writer, name, video.get());
    pack.lessons.clear();
  }

  static void Add(net::ZipWriter& writer, const std::string& name, std::string bytes) {
    if (const Result<void> added = writer.Add(name, std::move(bytes)); !added) Fail(added.error());
  }

  void WriteArchive(const net::ZipWriter& writer, const fs::path& relative) {
    if (const Result<void> written = writer.Write(staging_ / relative); !written)
      Fail(written.error());
  }

  // The archive at "<folder>/<name>-<digest>.zip".
  net::RemoteFile WriteNamedByDigest(const net::ZipWriter& writer, const std::string& folder,
                                     const std::string& name) {
    fs::create_directories(staging_ / folder);
    fs::path draft = staging_ / folder / (name + ".zip.part");
    WriteArchive(writer, fs::path(folder) / draft.filename());
    const Result<std::string> digest = net::Sha256OfFile(draft);
    if (!digest) Fail(draft.string() + ": cannot be read back");
    std::string link = folder + "/" + name + "-" + digest->substr(0, kDigestInName) + ".zip";
    auto size = fs::file_size(draft);
    fs::rename(draft, staging_ / link);
    return {link, size, *digest};
  }

  void Write(const std::string& relative, const json& data) {
    std::ofstream out(staging_ / relative, std::ios::binary);
    out << data.dump(2) << '\n';
    if (!out.flush()) Fail((staging_ / relative).string() + ": cannot be written");
  }

  fs::path source_;
  fs::path staging_;
  JobPool& jobs_;
  fs::path scratch_;
  int started_ = 0;                                 // folders
  std::map<std::string, std::string> sceneOwners_;  // scene name to its file
  std::vector<SceneEntry> claimed_;
};

bool Inside(const fs::path& inner, const fs::path& outer) {
  auto relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

// A folder that packing may replace: absent, empty, or an earlier pack (it holds the marker).
void CheckReplaceable(const fs::path& to, const std::string& given) {
  if (!fs::exists(to)) return;
  if (!fs::is_directory(to)) Fail(given + ": not a folder");
  if (fs::is_empty(to) || fs::is_regular_file(to / kPackMarker)) return;
  Fail(given + ": holds files that are not an earlier pack; name an empty or a new folder");
}

// A fresh folder beside `to`, made here so that removing it on failure removes only our own.
fs::path MakeStaging(const fs::path& to) {
  Result<fs::path> made = CreateTemporaryFolder(to.parent_path());
  if (!made) Fail(made.error());
  return *made;
}

// Puts the new pack where OUT is in one step, so OUT holds the old pack or the new one at every
// instant; `staging` then holds the old one, or nothing when there was none.
void PutInPlace(const fs::path& staging, const fs::path& to) {
  if (!fs::exists(to)) {
    fs::rename(staging, to);
    return;
  }
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS)
    Fail(to.string() + ": cannot be replaced: " + std::generic_category().message(errno));
  // A file system that cannot exchange two folders: the old pack steps aside for a moment.
  fs::path old = MakeStaging(to);
  fs::rename(to, old / "old");
  fs::rename(staging, to);
  fs::rename(old, staging);
}

}  // namespace

PackSummary PackContent(const fs::path& source, const fs::path& out, unsigned workers) {
  if (!fs::is_directory(source)) Fail(source.string() + ": not a folder");
  fs::path from = fs::weakly_canonical(fs::absolute(source));
  fs::path to = fs::weakly_canonical(fs::absolute(out));
  if (to.filename().empty()) to = to.parent_path();
  // The output is replaced as a whole; it must not hold the source.
  if (Inside(from, to) || from == to) Fail(out.string() + ": would replace the source folder");
  CheckReplaceable(to, out.string());

  fs::create_directories(to.parent_path());
  // What killed runs left: their staging folders beside OUT and their scratch folders.
  SweepStaleTemporaries(to.parent_path(), SweepReach::TopLevel);
  SweepStaleTemporaries(fs::temp_directory_path(), SweepReach::TopLevel);
  fs::path staging = MakeStaging(to);
  PackSummary summary;
  try {
    const fs::path scratch = MakeStaging(to);
    const FolderRemovedAtEnd removed(scratch);
    JobPool jobs(workers);
    summary = Packer(from, staging, jobs, scratch).Pack();
    std::ofstream marker(staging / kPackMarker, std::ios::binary);
    marker << "Made by tales pack-content; packing again replaces this folder.\n";
    if (!marker.flush()) Fail((staging / kPackMarker).string() + ": cannot be written");
    // Packing takes a while: OUT is looked at again, so files put into it meanwhile are kept.
    CheckReplaceable(to, out.string());
  } catch (...) {
    fs::remove_all(staging);
    throw;
  }
  PutInPlace(staging, to);
  fs::remove_all(staging);
  return summary;
}

int RunPackContent(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  return ReportingErrors("pack-content", err, [&] {
    Arguments args(words, {"jobs"}, {});
    if (args.positional().size() != 2)
      throw UsageError("usage: tales pack-content [--jobs N] SRC OUT");
    const auto workers = static_cast<unsigned>(args.Number("jobs", 0, 1, kMostJobs));
    PackSummary packed = PackContent(args.positional()[0], args.positional()[1], workers);
    out << "Packed " << packed.books << " books, " << packed.bundles << " bundles and "
        << packed.packages << " packages into " << args.positional()[1] << '\n';
    return 0;
  });
}

}  // namespace tales::app
