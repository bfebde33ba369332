// Quitting while a download is being unpacked: each content service, ended with its engine,
// stops the unpack, and what it stores keeps exactly what it held before.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "content/content_test_world.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"

namespace tales::testing {
namespace {

class QuitDuringUnpackTest : public ContentTest {
 protected:
  QuitDuringUnpackTest() {
    // Each service gets one small item that it can store completely, besides the large archive
    // whose unpacking is cut short.
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    site.AddZip("bundles/2022-1/kurochka.zip", SceneBundle("Kurochka", "Курочка"));
    auto coloring = site.AddZip("packages/coloring.zip", {{"package.json", R"({"format": 1})"}});

    // Enough entries that the unpack is still under way when the test sees it start.
    std::map<std::string, std::string> entries;
    // The files spread over 100 folders of 400 each; number 1234, for example, becomes
    // art/34/1234.txt. They are empty, which keeps the archive small while there are still many
    // files to create.
    for (int i = 0; i < 40'000; ++i)
      entries["art/" + std::to_string(i % 100) + "/" + std::to_string(i) + ".txt"] = "";
    // The same bytes are published three times, each at the address and in the form that one of
    // the services asks for.
    const std::string many = ZipOf(entries);
    site.AddKey("Many", "Many", "Many.json", {site.AddFile("addressables/many.zip", many)});
    site.AddFile("bundles/2022-1/many.zip", many);
    auto package = site.AddFile("packages/many.zip", many);
    nlohmann::json index = {
        {"format", 1}, {"packages", {{"Coloring", coloring.ToJson()}, {"Many", package.ToJson()}}}};
    site.AddFile("packages/index.json", index.dump());
    site.Publish(*server);
  }
};

TEST_F(QuitDuringUnpackTest, EndingAServiceStopsItsUnpackAndKeepsWhatItStored) {
  // The services differ in how they are asked and how they report success. Two callbacks hide
  // that, so the loop below is the same for each.
  struct Owner {
    const char* name;
    std::function<bool()> keepOne;  // true once it is stored
    std::function<void()> startMany;
  };
  // The callbacks look their service up when they are called. The loop replaces the world for each
  // owner, so a service fetched while this table is built would belong to a world that is gone.
  const Owner owners[] = {
      {"addressable content",
       [this] {
         auto done = AddressableContent().DownloadDependencies("Kolobok");
         return world->StepUntil([&] { return done->isDone(); }) &&
                done->status() == OperationStatus::Succeeded;
       },
       [this] { AddressableContent().DownloadDependencies("Many"); }},
      {"bundle cache",
       [this] {
         auto done = BundleCache().GetAssetBundle("bundles/2022-1/kurochka.zip", 20, 0);
         return world->StepUntil([&] { return done->isDone(); }) && done->bundle() != nullptr;
       },
       [this] { BundleCache().GetAssetBundle("bundles/2022-1/many.zip", 20, 0); }},
      {"patcher",
       [this] {
         auto done = ContentPatcher().Install("Coloring");
         return world->StepUntil([&] { return done->isDone(); }) && !done->error();
       },
       [this] { ContentPatcher().Install("Many"); }},
  };
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    // The world ends before its folders are removed, and each owner then starts with empty
    // storage.
    world.reset();
    std::filesystem::remove_all(dataDir / "cache");
    std::filesystem::remove_all(dataDir / "data");
    Start();
    ASSERT_TRUE(owner.keepOne());
    const auto before = Stored();

    owner.startMany();
    // The quit has to fall inside the unpack. Earlier there would be nothing to stop, and later
    // the large archive would be stored and the comparison would fail.
    ASSERT_TRUE(world->StepUntil([&] { return UnpackUnderWay(dataDir.path()); }));
    // Ending the world ends the service, so the store is compared only after the unpack has been
    // stopped.
    world.reset();
    EXPECT_EQ(Stored(), before);
  }
}

}  // namespace
}  // namespace tales::testing
