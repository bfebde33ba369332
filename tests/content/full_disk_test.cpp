// A disk that fills while a book arrives, as the book's archive lands and as it is unpacked: the
// child sees the window a failed download gives, the developer log names the system's reason,
// what the cache held stays, nothing of the attempt is left in it, and a retry once there is room
// opens the book.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "content/content_test_world.h"
#include "engine/engine.h"
#include "support/file_size_limit.h"
#include "ui/pointer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

constexpr rlim_t kRoom = 1024 * 1024;

// Bytes that do not compress, so the archive itself is larger than the room.
std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525 + 1013904223;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Our temporaries anywhere under FOLDER.
std::vector<std::string> TemporariesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".tales-tmp-"))
      found.push_back(entry.path().string());
  return found;
}

class FullDiskTest : public ContentTest {
 protected:
  FullDiskTest() {
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    site.AddKey("Teremok", "Teremok", "Teremok.json",
                {site.AddZip("addressables/teremok.zip",
                             {{"Teremok.json", LabelScene("Teremok", "Теремок")},
                              {"art/noise.bin", Noise(2 * kRoom)}})});
    site.AddKey(
        "Repka", "Repka", "Repka.json",
        {site.AddZip("addressables/repka.zip", {{"Repka.json", LabelScene("Repka", "Репка")},
                                                {"art/blank.bin", std::string(3 * kRoom, '\0')}})});
    site.Publish(*server);
  }
};

TEST_F(FullDiskTest, TheChildSeesNoConnectionTheLogSaysWhyAndARetryOpensTheBook) {
  Start();
  OpenMenu();
  AddressablesManager& manager = Manager();
  manager.LoadSceneByName("Kolobok");
  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));

  const struct {
    const char* key;
    const char* cause;  // the line's text before the system's reason
  } cases[] = {
      {"Teremok", "cannot write the temporary file "},
      {"Repka", "cannot write \"art/blank.bin\": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    log.Clear();
    {
      FileSizeLimit limit(kRoom);
      manager.LoadSceneByName(c.key);
      ASSERT_TRUE(world->StepUntil([&] { return Active("AddressablesManager/Window/TryAgain"); }));
    }
    EXPECT_EQ(Object("AddressablesManager/Window/Progress").GetComponent<Text>()->text,
              "Нет подключения.");
    // And, for the parent, why.
    EXPECT_TRUE(Active("AddressablesManager/Window/NoRoom"));
    EXPECT_EQ(Object("AddressablesManager/Window/NoRoom").GetComponent<Text>()->text,
              "На устройстве не хватает места. Освободите место и попробуйте еще раз.");
    EXPECT_FALSE(Active("AddressablesManager/Window/Loading"));
    EXPECT_FALSE(Active("AddressablesManager/Window/Bar"));
    EXPECT_THAT(log.lines(),
                ::testing::Contains(::testing::AllOf(
                    ::testing::StartsWith("Content download failed: "),
                    ::testing::HasSubstr(c.cause), ::testing::EndsWith(": File too large"))));
    EXPECT_THAT(TemporariesUnder(dataDir / "cache"), ::testing::IsEmpty());
    auto cached = AddressableContent().GetDownloadSize("Kolobok");
    ASSERT_TRUE(world->StepUntil([&] { return cached->isDone(); }));
    EXPECT_EQ(cached->result(), 0);

    TapObject(Object("AddressablesManager/Window/TryAgain"));
    ASSERT_TRUE(StepUntilLogged(std::string(c.key) + " successfully loaded."));
    world->Step();
    EXPECT_NE(world->engine.Find(c.key), nullptr);
  }
}

}  // namespace
}  // namespace tales::testing
