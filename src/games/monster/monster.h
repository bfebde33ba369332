#pragma once
// One monster of the counting game: its egg cracks a little with every tap, a star goes out per
// tap, and the tap that matches the monster's number opens the egg. It also voices the plates.

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace tales {

class Animator;
class AudioSource;

class Monster : public Component {
 public:
  int num = 0;  // taps to open the egg, stars shown, cookies wanted
  ObjectRef egg;
  ObjectRef stars;
  ObjectRef animObject;
  SoundRef crunchSound;
  SoundRef laughSound;
  SoundRef tastySound;
  SoundRef noSound;
  int currentNum = 0;  // taps so far

  // Starts the routine that opens the zero egg by itself.
  void StartZeroGame();
  void SayTasty();
  void SayNo();

  // Shows the egg closed again: its number, no cracks, every star up to `num` lit.
  void CloseEgg();

  void OnStart() override;
  void OnPointerDown(const PointerEvent& event) override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<Monster>& type);

 private:
  Routine AutoZero();
  void Tap();
  // Plays the monster's own appearance and its laugh.
  void ComeOut();
  void Say(const SoundRef& clip);

  AudioSource* audio = nullptr;
  Animator* animator = nullptr;
};

}  // namespace tales
