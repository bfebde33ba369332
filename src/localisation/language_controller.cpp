#include "localisation/language_controller.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/prefs.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

void StoreLanguage(PreferenceStore& prefs, const std::string& lang) {
  prefs.SetString(kLanguageKey, lang);
  prefs.Save();
}

// Text mesh variants are authored on one line, with "\n" written out where a line breaks.
std::string WithLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Puts each element's variant into the display on its target. A target that is gone is passed
// over; one that carries no display of the element's kind is a slip in the scene, told in one
// line, and the other elements still change.
template <class Element, class Put>
void Swap(const std::vector<Element>& elements, Language language, Put put) {
  for (const Element& element : elements) {
    if (std::optional<std::string> slip = element.Slip())
      Log(std::string(Element::kTypeName) + " skipped: " + *slip);
    else if (auto* display = element.display())
      put(*display, element.In(language));
  }
}

template <class Element>
void CheckTargets(const char* list, const std::vector<Element>& elements,
                  std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (std::optional<std::string> slip = elements[i].Slip())
      problems.push_back(std::string(list) + "[" + std::to_string(i) + "]: " + *slip);
}

void PutSprite(auto& display, const SpriteRef& sprite) {
  display.sprite = sprite;
}

}  // namespace

void LanguageController::OnStart() {
  if (autoDetect) {
    currentLang = DeviceLanguageCode();
    StoreLanguage(engine().Service<PreferenceStore>(), currentLang);
  } else if (forceCurrentLanguage) {
    StoreLanguage(engine().Service<PreferenceStore>(), currentLang);
  }
  UpdateLang();
}

void LanguageController::UpdateLang() {
  // Without the key the current language stays; a number under it reads as every other reader
  // reads it, which is not English.
  PreferenceStore& prefs = engine().Service<PreferenceStore>();
  const StoredLanguage stored = ReadStoredLanguage(prefs);
  if (stored.code) currentLang = *stored.code;
  const Language language = LanguageOf(currentLang);
  SwapElements(language);
  const bool english = language == Language::English;
  StoreLanguage(prefs, english ? "en" : "ru");
  if (Flowchart* chart = flowchart.get()) chart->ExecuteBlock(english ? "EN" : "RU");
}

void LanguageController::SetCurrentLanguage(const std::string& lang) {
  StoreLanguage(engine().Service<PreferenceStore>(), lang);
  Log("Set Lang - " + lang);
  UpdateLang();
}

void LanguageController::SwapElements(Language language) const {
  Swap(buttons, language, [](Button& button, const SpriteRef& sprite) {
    if (Image* image = button.image()) image->sprite = sprite;
  });
  Swap(images, language, PutSprite<Image>);
  Swap(sprites, language, PutSprite<SpriteRenderer>);
  Swap(texts, language, [](Text& text, const std::string& content) { text.text = content; });
  Swap(textmeshes, language,
       [](TextMesh& mesh, const std::string& content) { mesh.text = WithLineBreaks(content); });
}

void LanguageController::Validate(std::vector<std::string>& problems) const {
  CheckTargets("buttons", buttons, problems);
  CheckTargets("texts", texts, problems);
  CheckTargets("textmeshes", textmeshes, problems);
  CheckTargets("images", images, problems);
  CheckTargets("sprites", sprites, problems);
}

void LanguageController::Describe(TypeBuilder<LanguageController>& type) {
  type.Help("Switches the scene between Russian and English texts and pictures.")
      .Field("currentLang", &LanguageController::currentLang)
      .Field("forceCurrentLanguage", &LanguageController::forceCurrentLanguage)
      .Field("autoDetect", &LanguageController::autoDetect)
      .Field("flowchart", &LanguageController::flowchart)
      .Field("buttons", &LanguageController::buttons)
      .Field("texts", &LanguageController::texts)
      .Field("textmeshes", &LanguageController::textmeshes)
      .Field("images", &LanguageController::images)
      .Field("sprites", &LanguageController::sprites)
      .Method("UpdateLang", &LanguageController::UpdateLang)
      .Method("SetCurrentLanguage", &LanguageController::SetCurrentLanguage);
}

std::string LanguageController::DumpState() const {
  return "language " + currentLang;
}

}  // namespace tales
