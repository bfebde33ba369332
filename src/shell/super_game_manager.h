#pragma once
// The one long-lived game manager: survives every scene load and, for each load, reports how
// long the previous scene was open and which scene opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "shell/save_records.h"

namespace tales {

class SuperGameManager : public Component {
 public:
  // The registered manager of `engine`: the first one that started there and is still alive.
  static SuperGameManager* instance(const Engine& engine);

  GameUserData currentUserInfo;
  std::vector<std::string> openedBooks;

  static void Describe(TypeBuilder<SuperGameManager>& type);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnSceneLoaded(const SceneInfo& scene, LoadSceneMode mode);

  const std::optional<std::string>& CurrentSceneName() const { return currentSceneName; }
  std::int64_t CurrentSceneTime() const { return currentSceneTime; }
  std::string DumpState() const override;

 private:
  struct Shared {
    SuperGameManager* instance = nullptr;
  };
  static Shared& shared(const Engine& engine);

  std::string currentMarketVersion = "0";
  std::optional<std::string> currentSceneName;
  std::int64_t currentSceneTime = 0;
  std::optional<std::uint64_t> listener_;
};

// The content type reported for a scene path: "Games", "Tales", "MainMenu" or "Other".
std::string ContentTypeOfScenePath(const std::string& path);

}  // namespace tales
