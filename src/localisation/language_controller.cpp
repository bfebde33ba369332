#include "localisation/language_controller.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/prefs.h"
#include "services/system.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// Ukrainian devices get the Russian texts too; every other language the English ones.
std::string LanguageOfDevice() {
  SystemLanguage language = DetectSystemLanguage();
  return language == SystemLanguage::Russian || language == SystemLanguage::Ukrainian ? "ru" : "en";
}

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

// Sets the sprite of the `Display` on each element's object.
template <class Display, class Element>
void SwapSprites(const std::vector<Element>& elements, Language language) {
  for (const Element& element : elements)
    if (GameObject* object = element.target.get())
      if (auto* display = object->GetComponent<Display>()) display->sprite = element.In(language);
}

}  // namespace

void LanguageController::OnStart() {
  if (autoDetect) {
    currentLang = LanguageOfDevice();
    StoreLanguage(engine().Service<PreferenceStore>(), currentLang);
  } else if (forceCurrentLanguage) {
    StoreLanguage(engine().Service<PreferenceStore>(), currentLang);
  }
  UpdateLang();
}

void LanguageController::UpdateLang() {
  // No key, or a number under it, is no stored choice: the current language stays.
  PreferenceStore& prefs = engine().Service<PreferenceStore>();
  currentLang = prefs.GetString(kLanguageKey, currentLang);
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

// Elements whose target is gone, or shows nothing of the needed kind, are left out.
void LanguageController::SwapElements(Language language) const {
  for (const LButton& element : buttons)
    if (Button* button = element.target.get())
      if (Image* image = button->image()) image->sprite = element.In(language);
  SwapSprites<Image>(images, language);
  SwapSprites<SpriteRenderer>(sprites, language);
  for (const LText& element : texts)
    if (Text* text = element.target.get()) text->text = element.In(language);
  for (const LTextMesh& element : textmeshes)
    if (TextMesh* mesh = element.target.get()) mesh->text = WithLineBreaks(element.In(language));
}

void LanguageController::Describe(TypeBuilder<LanguageController>& type) {
  type.Field("currentLang", &LanguageController::currentLang)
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
