#pragma once
// The monster counting game: ten eggs dealt to ten places, the plates board shown once nine
// eggs were opened by taps, and "Win" once ten plates were fed to the right monsters.

#include <array>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class AudioSource;
class Flowchart;

class MonsterGameManager : public Component {
 public:
  std::vector<ObjectRef> monsters;  // index 0 opens by itself
  std::vector<ObjectRef> coordinates;
  ObjectRef cookieBoard;  // its child "Cookies" holds the plates
  int correctNum = 0;     // eggs opened by tapping
  int correctCookie = 0;  // plates fed to the right monster
  SoundRef allEggsSound;
  ComponentRef<Flowchart> flowchart;

  void StartGame();
  void RestartGame();
  void OpenEgg();
  void CorrectCookie();

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<MonsterGameManager>& type);

 private:
  void ShowAllPlates();
  void PlayAllEggsSound();

  std::vector<int> initialNums{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  AudioSource* audio = nullptr;
};

}  // namespace tales
