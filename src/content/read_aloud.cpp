/*
 * Plays the packed voice of a Text. Play builds the file name from the stored language and the
 * shown text, looks for it beside the scene file, stops the other ReadAloud components it visits
 * and starts the AudioSource of its own object. A tap leads there at once, while showing the
 * object only sets a flag that the next update consumes. Disabling the object stops the sound.
 */
#include "content/read_aloud.h"

#include "base/log.h"
#include "content/voices.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/language.h"
#include "services/prefs.h"
#include "sound/sound.h"

namespace tales {

void ReadAloud::OnCreate() {
  Source();
}

void ReadAloud::OnEnable() {
  speakNext_ = speakOnShow;
}

void ReadAloud::OnUpdate() {
  if (!speakNext_) return;
  // Cleared before playing, so each enabling gives one attempt even when the voice is missing.
  speakNext_ = false;
  Play();
}

AudioSource& ReadAloud::Source() {
  if (auto* source = gameObject().GetComponent<AudioSource>()) return *source;
  AudioSource& source = gameObject().AddComponent<AudioSource>();
  // Only a source added here has this turned off; one already on the object keeps its own setting.
  source.playOnAwake = false;
  return source;
}

// Empty when the object's scene is not among the open ones or has no entry under its name; Play
// treats that like a missing file.
std::optional<std::filesystem::path> ReadAloud::SceneFolder() const {
  for (const SceneInfo& scene : engine().OpenScenes())
    if (scene.id == gameObject().scene())
      if (const SceneEntry* entry = engine().FindSceneEntry(scene.name))
        return entry->file.parent_path();
  return std::nullopt;
}

void ReadAloud::Play() {
  const Text* shown = text.get();
  if (shown == nullptr || shown->text.empty()) return;
  const Language language = ReadStoredLanguage(engine().Service<PreferenceStore>()).language;
  const std::string name = VoiceFileName(language, shown->text);
  const std::optional<std::filesystem::path> folder = SceneFolder();
  std::error_code error;
  if (!folder || !std::filesystem::is_regular_file(*folder / name, error)) {
    // Repeated taps on the same missing voice log once; another text or language gives another
    // name and logs again.
    if (missing_ != name)
      Log("No voice for \"" + shown->text + "\" (" + VoiceCode(language) + "): " + name +
          " was not packed with the scene");
    missing_ = name;
    return;
  }
  // Forgetting the name after a success lets the same file be reported again if it later goes
  // missing.
  missing_.clear();
  // One voice at a time: the caption's and the hint's never talk over each other.
  engine().VisitActive([this](GameObject& object) {
    for (ReadAloud* other : object.GetComponents<ReadAloud>())
      if (other != this) other->Stop();
    return true;
  });
  AudioSource& source = Source();
  source.clip = std::make_shared<SoundClip>(SoundClip{name, *folder / name});
  source.volume = volume;
  source.loop = false;
  source.Play();
}

void ReadAloud::Stop() {
  // Looks the source up without Source(), so stopping never adds a component.
  if (auto* source = gameObject().GetComponent<AudioSource>()) source->Stop();
}

void ReadAloud::OnTap() {
  const auto* button = gameObject().GetComponent<Button>();
  // Only a Button that is not interactable blocks the tap; having no Button does not.
  if (button == nullptr || button->interactable) Play();
}

void ReadAloud::OnDisable() {
  Stop();
}

void ReadAloud::Validate(std::vector<std::string>& problems) const {
  if (!text) problems.push_back("ReadAloud: text names no object with a Text");
  if (gameObject().GetComponent<Button>() == nullptr)
    problems.push_back("ReadAloud: its object has no Button to tap");
}

void ReadAloud::Describe(TypeBuilder<ReadAloud>& type) {
  type.Help(
          "A speaker button for an object with a Button: a tap plays the voice of the Text's "
          "current text in the current language, a tap while it plays starts it over, and it "
          "silences the other speakers; tales pack-content makes the voices with espeak-ng.")
      .Note("text", "the object whose Text is read out")
      .Note("volume", "from 0 to 1")
      .Note("speakOnShow", "speaks by itself each time its object shows")
      .Field("text", &ReadAloud::text)
      .Field("volume", &ReadAloud::volume)
      .Field("speakOnShow", &ReadAloud::speakOnShow)
      .Method("Play", &ReadAloud::Play)
      .Method("Stop", &ReadAloud::Stop);
}

std::string ReadAloud::DumpState() const {
  const GameObject* target = text.object().get();
  return "reads " + (target == nullptr ? std::string("nothing") : target->name);
}

}  // namespace tales
