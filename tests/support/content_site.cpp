/*
 * Builds the content a test serves: each file is written to the folder and also kept in memory
 * under its link, with its size and SHA-256 returned as the listing entry. Zips and the catalogue
 * go through AddFile as well, so Publish can put everything on a fault server from memory.
 */
#include "support/content_site.h"

#include <gtest/gtest.h>

#include "delivery/net/sha256.h"
#include "delivery/net/zip_archive.h"
#include "support/temp_dir.h"

namespace tales::testing {

std::string LabelScene(const std::string& objectName, const std::string& text) {
  nlohmann::json scene = {
      {"objects", {{{"name", objectName}, {"components", {{{"type", "Text"}, {"text", text}}}}}}}};
  return scene.dump();
}

std::string ZipOf(const std::map<std::string, std::string>& entries) {
  net::ZipWriter writer;
  for (const auto& [name, bytes] : entries) {
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    const Result<void> added = writer.Add(name, bytes);
    EXPECT_TRUE(added) << added.error();
  }
  TempDir dir;
  const Result<void> written = writer.Write(dir / "archive.zip");
  EXPECT_TRUE(written) << written.error();
  return ReadFile(dir / "archive.zip");
}

ContentSite::ContentSite(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

net::RemoteFile ContentSite::AddFile(const std::string& link, const std::string& bytes) {
  WriteFile(folder_ / link, bytes);
  // Adding a link again replaces its earlier bytes; entries returned before then describe the old
  // ones.
  files_[link] = bytes;
  return {link, bytes.size(), net::Sha256Hex(bytes)};
}

net::RemoteFile ContentSite::AddZip(const std::string& link,
                                    const std::map<std::string, std::string>& entries) {
  return AddFile(link, ZipOf(entries));
}

void ContentSite::AddKey(const std::string& key, const std::string& sceneName,
                         const std::string& sceneFile,
                         const std::vector<net::RemoteFile>& bundles) {
  // Made an array from the start, so a key without bundles lists [] and not null.
  nlohmann::json listed = nlohmann::json::array();
  for (const auto& bundle : bundles)
    listed.push_back(bundle.ToJson());
  catalogue_["keys"][key] = {
      {"scene", {{"name", sceneName}, {"path", "Books/" + sceneName}, {"file", sceneFile}}},
      {"bundles", listed}};
  // The catalogue is written anew for each key, so a server published earlier keeps the old one
  // until the next Publish.
  AddFile("catalog.json", catalogue_.dump(2));
}

void ContentSite::Publish(FaultServer& server) const {
  for (const auto& [link, bytes] : files_)
    server.Set("/" + link, Answer(bytes));
}

}  // namespace tales::testing
