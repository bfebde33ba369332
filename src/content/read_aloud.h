#pragma once
// A speaker button for children who cannot read yet: a tap plays the voice of a Text's current
// text in the current language, from the voices packed beside the scene file (see voices.h).
// Tapping again while it speaks starts it over, and it silences any other ReadAloud; switching
// its object off (leaving the page or the scene) stops it. With `speakOnShow` it also speaks by
// itself each time its object shows (a game's instruction as the game opens, its praise on the
// win page). It sits on an object with a Button, and plays through an AudioSource of its
// object, added when there is none.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class AudioSource;

class ReadAloud : public Component {
 public:
  ComponentRef<Text> text;   // the text read out
  float volume = 1;          // 0 to 1
  bool speakOnShow = false;  // speaks by itself each time its object shows

  // Speaks from the start. A voice that was not packed writes one log line and plays nothing.
  void Play();
  void Stop();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnTap() override;
  void OnDisable() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<ReadAloud>& type);
  std::string DumpState() const override;

 private:
  AudioSource& Source();
  std::optional<std::filesystem::path> SceneFolder() const;

  std::string missing_;     // the voice last found missing, told once
  bool speakNext_ = false;  // on the next frame, once the page's texts are in its language
};

}  // namespace tales
