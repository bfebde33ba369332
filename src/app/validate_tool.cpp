/*
 * Decides what a given folder is, loads each scene in it and collects the findings in one report.
 * A content folder is gone through file by file according to each file's kind; any other folder is
 * searched for scene files. Both ways meet in ValidateScene, which builds a scene, runs the checks
 * on it and discards it before the next one is built in the same engine. The public functions
 * differ in what they return of the report, and RunValidate prints it and turns it into an exit
 * code.
 */
#include "app/validate_tool.h"

#include <iostream>

#include "app/all_types.h"
#include "app/arguments.h"
#include "app/asset_files_check.h"
#include "app/build_scenes.h"
#include "app/component_check.h"
#include "app/content_file_checks.h"
#include "app/content_files.h"
#include "app/pack_lessons.h"
#include "app/stretched_pictures.h"
#include "app/text_fit_check.h"
#include "app/way_back_check.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

// The checks of one scene, each adding what it finds to the report.
void CheckScene(const ParsedScene& scene, ValidationReport& report) {
  CheckComponents(scene, report);
  CheckAssetFiles(scene, report);
  CheckWayBack(scene, report);
  CheckStretchedPictures(scene, report);
  CheckTextFit(scene, report);
}

// Counts the file even when it cannot be loaded. A SceneError leaves no document to check, so it
// becomes a problem and the caller goes on with the next scene.
void ValidateScene(Engine& engine, const SceneEntry& entry, bool delivered,
                   ValidationReport& report) {
  ++report.files;
  SceneBuilder builder(engine);
  std::vector<std::string> problems;
  std::unique_ptr<SceneDocument> document;
  try {
    // Problems that do not stop the loading are gathered here, and the checks still run on the
    // objects that could be made.
    document = builder.BuildKeepingProblems(entry, problems);
  } catch (const SceneError& e) {
    report.Problem(e.what());
    return;
  }
  for (std::string& problem : problems)
    report.Problem(std::move(problem));
  CheckScene({entry, *document, delivered}, report);
  // Must come after the checks, which hold references into the document.
  builder.Discard(*document);
}

// Problems with the folder's layout come first in the report, then those of each file in listed
// order. `ignored` is added to, not set, so the caller must start it at 0.
void ValidateContentFolder(const fs::path& folder, ValidationReport& report, int& ignored) {
  std::vector<std::string> layout;
  std::vector<ContentFile> files = ListContentFiles(folder, layout);
  for (std::string& problem : layout)
    report.Problem(std::move(problem));
  // The types are registered before any scene is built.
  RegisterAllTypes();
  Engine engine;
  for (const ContentFile& file : files) {
    switch (file.kind) {
      case ContentFileKind::Settings:
        ++report.files;
        CheckSettingsFile(file.file, report);
        break;
      case ContentFileKind::OwnScene:
      case ContentFileKind::DeliveredScene:
        // ValidateScene counts the file itself, so this case does not, unlike the others that
        // check or report a file.
        ValidateScene(engine, file.scene, file.kind == ContentFileKind::DeliveredScene, report);
        break;
      case ContentFileKind::BundleList:
        ++report.files;
        CheckBundleList(file.file, report);
        break;
      case ContentFileKind::LessonList:
        ++report.files;
        if (auto problem = LessonListProblem(file.file)) report.Problem(*problem);
        break;
      case ContentFileKind::PackageList:
        ++report.files;
        // Finding such a list in a source folder is a problem in itself, so its content is not
        // read.
        report.Problem(file.file.string() +
                       ": packing writes a package's list; its source holds its scene and files");
        break;
      case ContentFileKind::Ignored:
        // Kept apart from report.files, so that the final count covers only files that were looked
        // at.
        ++ignored;
        break;
      case ContentFileKind::Unknown:
        ++report.files;
        report.Problem(file.file.string() + ": not a kind of file a content folder holds " +
                       "(scenes, settings.json, bundle.json, pictures, sounds)");
        break;
    }
  }
}

// A book's folder lies in books/, bundles/ or packages/ of a content folder.
bool IsDeliveredFolder(const fs::path& folder) {
  fs::path parent = fs::absolute(folder).lexically_normal().parent_path();
  if (parent.filename().empty()) parent = parent.parent_path();
  std::string kind = parent.filename().string();
  return kind == "books" || kind == "bundles" || kind == "packages";
}

// A missing folder and a DataError from the search for scenes become problems in the report, so
// the caller still gets a count. `ignored` changes only for a content folder.
ValidationReport Validate(const fs::path& folder, int& ignored) {
  ValidationReport report;
  if (!fs::is_directory(folder)) {
    report.Problem(folder.string() + ": not a folder");
  } else if (IsContentFolder(folder)) {
    ValidateContentFolder(folder, report, ignored);
  } else {
    try {
      ValidateSceneFiles(FindBuildScenes(folder), IsDeliveredFolder(folder), report);
    } catch (const DataError& e) {
      report.Problem(folder.string() + ": " + e.what());
    }
  }
  return report;
}

// Count(1, "file") gives "1 file"; 0 and 2 give "0 files" and "2 files".
std::string Count(std::size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

ValidationReport ValidateFolder(const fs::path& folder) {
  int ignored = 0;
  return Validate(folder, ignored);
}

std::vector<std::string> ValidateScenes(const fs::path& folder) {
  return ValidateFolder(folder).problems;
}

// One engine serves all the scenes, which works because each document is discarded before the next
// is built.
void ValidateSceneFiles(const std::vector<SceneEntry>& scenes, bool delivered,
                        ValidationReport& report) {
  RegisterAllTypes();
  Engine engine;
  for (const SceneEntry& scene : scenes)
    ValidateScene(engine, scene, delivered, report);
}

// Passing true turns on the way-back check too, but that check only gives warnings, and these are
// dropped here.
std::vector<std::string> ValidateSceneFiles(const std::vector<SceneEntry>& scenes) {
  ValidationReport report;
  ValidateSceneFiles(scenes, true, report);
  return report.problems;
}

// Exit code 0 means no problems, even with warnings; 1 means at least one problem; 2 means an
// exception ended the run, such as the usage error below. The findings go to `out` and only the
// exception's text to `err`.
int RunValidate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  try {
    Arguments args(words, {}, {});
    if (args.positional().size() != 1) throw UsageError("usage: tales validate DIR");
    int ignored = 0;
    ValidationReport report = Validate(args.positional()[0], ignored);
    for (const std::string& problem : report.problems)
      out << problem << '\n';
    for (const std::string& warning : report.warnings)
      out << "warning: " << warning << '\n';
    out << "Checked " << Count(static_cast<std::size_t>(report.files), "file");
    if (ignored > 0) out << " (" << ignored << " not checked: pictures, sounds, scripts)";
    out << ": " << Count(report.problems.size(), "problem") << ", "
        << Count(report.warnings.size(), "warning") << '\n';
    return report.problems.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    err << "tales validate: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace tales::app
