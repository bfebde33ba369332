#pragma once
// The folder of a content server, made for one test: files and zip archives at their links, and
// the catalogue of content keys that names them. The same bytes can be put on a fault server.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "delivery/net/remote_file.h"
#include "support/fault_server.h"

namespace tales::testing {

// A scene holding one object with a text label, as scene files write it.
std::string LabelScene(const std::string& objectName, const std::string& text);

class ContentSite {
 public:
  explicit ContentSite(std::filesystem::path folder);

  // Writes the bytes at `link` (a path inside the folder) and returns their listing entry.
  net::RemoteFile AddFile(const std::string& link, const std::string& bytes);
  // The same with a zip archive of the entries (name to bytes).
  net::RemoteFile AddZip(const std::string& link,
                         const std::map<std::string, std::string>& entries);
  // A key whose scene file lies in the first of its bundles; rewrites "catalog.json".
  void AddKey(const std::string& key, const std::string& sceneName, const std::string& sceneFile,
              const std::vector<net::RemoteFile>& bundles);

  // Answers every file of the folder from the fault server, each without a fault.
  void Publish(FaultServer& server) const;
  const std::string& Bytes(const std::string& link) const { return files_.at(link); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> files_;
  nlohmann::json catalogue_ = {{"format", 1}, {"keys", nlohmann::json::object()}};
};

// The bytes of a zip archive of the entries, written as the packer writes archives.
std::string ZipOf(const std::map<std::string, std::string>& entries);

}  // namespace tales::testing
