/*
 * Names voice files and lists the voices a set of object trees needs. VoiceLinesOf first gathers
 * all readers and language records, then matches them by target object, so their order in the
 * trees does not matter. ReadAloud::Play finds files through the same VoiceFileName, so a change
 * to the naming makes voices already packed unfindable.
 */
#include "content/voices.h"

#include <map>

#include "content/read_aloud.h"
#include "delivery/net/sha256.h"
#include "engine/game_object.h"
#include "localisation/language_controller.h"

namespace tales {
namespace {

constexpr std::size_t kDigestInName = 16;
constexpr Language kLanguages[] = {Language::Russian, Language::English};

template <class Visit>
void VisitTree(GameObject& object, Visit& visit) {
  visit(object);
  for (GameObject* child : object.children())
    VisitTree(*child, visit);
}

}  // namespace

const char* VoiceCode(Language language) {
  return language == Language::English ? "en" : "ru";
}

std::string VoiceFileName(Language language, std::string_view text) {
  std::string keyed = VoiceCode(language);
  // The newline separates the code from the text in the hashed string.
  keyed += '\n';
  keyed += text;
  return "voices/" + net::Sha256Hex(keyed).substr(0, kDigestInName) + ".ogg";
}

std::vector<VoiceLine> VoiceLinesOf(const std::vector<GameObject*>& roots) {
  std::vector<const ReadAloud*> readers;
  std::vector<const LText*> records;
  auto visit = [&](GameObject& object) {
    for (const ReadAloud* reader : object.GetComponents<ReadAloud>())
      readers.push_back(reader);
    for (const LanguageController* controller : object.GetComponents<LanguageController>())
      for (const LText& record : controller->texts)
        records.push_back(&record);
  };
  for (GameObject* root : roots)
    VisitTree(*root, visit);

  std::map<std::string, VoiceLine> lines;
  auto add = [&](Language language, const std::string& text, Language voice) {
    if (text.empty()) return;
    std::string file = VoiceFileName(language, text);
    // emplace keeps the first line for a file, so a later reader with the same text and language
    // cannot change its voice.
    lines.emplace(file, VoiceLine{language, text, voice, file});
  };
  for (const ReadAloud* reader : readers) {
    const Text* shown = reader->text.get();
    if (shown == nullptr) continue;
    bool localised = false;
    for (const LText* record : records) {
      if (record->target != reader->text.object()) continue;
      // Set even if both variants are empty, so a Text with a record never falls back to its own
      // text.
      localised = true;
      for (Language language : kLanguages)
        add(language, record->In(language), language);
    }
    if (localised) continue;
    // A Text showing "Привет" with no record gets two files, one per language, both spoken in
    // Russian.
    const Language letters = HasCyrillic(shown->text) ? Language::Russian : Language::English;
    for (Language language : kLanguages)
      add(language, shown->text, letters);
  }
  std::vector<VoiceLine> sorted;
  for (auto& [file, line] : lines)
    sorted.push_back(std::move(line));
  return sorted;
}

}  // namespace tales
