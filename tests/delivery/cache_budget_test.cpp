// The bundle cache kept within its budget over restarts: replaced editions go once no kept
// catalogue names them, the least recently opened books go beyond the budget, and a book that is
// open or on its way stays whatever the budget.

#include "delivery/cache_budget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "delivery/addressables.h"
#include "engine/engine.h"
#include "support/content_site.h"
#include "support/content_site_test.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using testing::LabelScene;
using ::testing::UnorderedElementsAreArray;

constexpr std::uint64_t kMegabyte = 1 << 20;

// Bytes that do not compress, so a book takes on the disk what it weighs in its archive.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

class CacheBudgetTest : public testing::ContentSiteTest {
 protected:
  // A book of about a megabyte; each edition has bytes of its own, so a bundle of its own.
  net::RemoteFile Publish(const std::string& key, int edition) {
    const net::RemoteFile bundle = site.AddZip(
        "addressables/" + key + "-" + std::to_string(edition) + ".zip",
        {{key + ".json", LabelScene(key, key + " " + std::to_string(edition))},
         {"art/picture.bin", Noise(kMegabyte, static_cast<std::uint32_t>(edition * 7 + key[0]))}});
    site.AddKey(key, key, key + ".json", {bundle});
    site.Publish(*server);
    return bundle;
  }

  Addressables& Start(std::uint64_t budget) {
    AddressablesSettings settings;
    settings.server.url = url;
    settings.cacheFolder = dataDir.path();
    settings.cacheBudgetBytes = budget;
    Services services;
    services.Make<Addressables>(settings);
    Addressables& content = Restart(std::move(services)).engine.Service<Addressables>();
    // The first request then takes the fresh catalogue rather than the kept one.
    content.GetDownloadSize("");
    EXPECT_TRUE(world->StepUntil([&] { return content.catalogueFetched(); }));
    return content;
  }

  // Opens the key's scene in place of the open one; its text, or why it did not open.
  std::string Open(Addressables& content, const std::string& key) {
    auto scene = content.LoadScene(key);
    EXPECT_TRUE(world->StepUntil([&] { return scene->isDone(); }));
    if (scene->status() != OperationStatus::Succeeded) return scene->error();
    world->Step();
    return world->engine.Find(key)->GetComponent<Text>()->text;
  }

  // The digests in the cache, and what they hold on the disk, as the test counts them.
  std::set<std::string> Cached() const {
    std::set<std::string> digests;
    for (const auto& entry : fs::directory_iterator(dataDir / "bundles"))
      digests.insert(entry.path().filename().string());
    return digests;
  }
  std::uint64_t CachedBytes() const {
    std::uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir / "bundles"))
      if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
  }
};

TEST_F(CacheBudgetTest, ReplacedEditionsGoOnceNoKeptCatalogueNamesThem) {
  const std::uint64_t budget = 3 * kMegabyte;
  std::vector<std::string> editions;
  for (int edition = 1; edition <= 3; ++edition) {
    SCOPED_TRACE(edition);
    editions.push_back(Publish("Kolobok", edition).sha256);
    Addressables& content = Start(budget);
    EXPECT_EQ(Open(content, "Kolobok"), "Kolobok " + std::to_string(edition));
    EXPECT_THAT(Cached(), ::testing::ElementsAre(editions.back()));
    EXPECT_LE(CachedBytes(), budget);
  }
  EXPECT_THAT(log.lines(),
              ::testing::Contains(::testing::AllOf(
                  ::testing::StartsWith("Content cache: removed " + editions[1] + " ("),
                  ::testing::EndsWith(" bytes, no catalogue names it)"))));
}

TEST_F(CacheBudgetTest, BeyondTheBudgetTheLeastRecentlyOpenedGoButNotTheOpenOneNorTheNewOne) {
  std::map<std::string, std::string> digests;
  for (const char* key : {"Alpha", "Beta", "Gamma", "Delta"})
    digests[key] = Publish(key, 1).sha256;
  struct Case {
    const char* name;
    std::uint64_t budget;
    std::vector<std::string> staying;  // once Delta has opened over Gamma
  };
  const Case cases[] = {
      {"room for three: the one opened longest ago goes",
       3 * kMegabyte + kMegabyte / 2,
       {"Alpha", "Gamma", "Delta"}},
      {"room for one: the open book and the new one stay over the budget",
       kMegabyte,
       {"Gamma", "Delta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    fs::remove_all(dataDir / "bundles");
    Addressables& content = Start(c.budget);
    // Alpha is opened again after Beta, so Beta is the one opened longest ago.
    for (const char* key : {"Alpha", "Beta", "Alpha", "Gamma"})
      ASSERT_EQ(Open(content, key), std::string(key) + " 1");
    ASSERT_EQ(Open(content, "Delta"), "Delta 1");
    std::vector<std::string> staying;
    for (const std::string& key : c.staying)
      staying.push_back(digests.at(key));
    EXPECT_THAT(Cached(), UnorderedElementsAreArray(staying));
  }

  // At the next start nothing is open: the budget holds again.
  world.reset();
  Start(kMegabyte + kMegabyte / 2);
  EXPECT_THAT(Cached(), ::testing::ElementsAre(digests.at("Delta")));
  EXPECT_LE(CachedBytes(), kMegabyte + kMegabyte / 2);
}

}  // namespace
}  // namespace tales
