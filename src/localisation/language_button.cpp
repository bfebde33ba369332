/*
 * Paints a language button according to the stored language. The first paint happens at the start;
 * after that each update compares the stored language with the state last painted, kept in shown_,
 * and repaints only when they differ.
 */
#include "localisation/language_button.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/prefs.h"
#include "ui/widgets.h"

namespace tales {

void LanguageButton::OnStart() {
  Show(InForce());
}

// The stored language can change from any tap; reading it is a lookup in memory.
void LanguageButton::OnUpdate() {
  const bool inForce = InForce();
  if (shown_ != inForce) Show(inForce);
}

bool LanguageButton::InForce() const {
  // Both codes pass through LanguageOf, so a button coded "ru" is also in force while nothing is
  // stored.
  return ReadStoredLanguage(engine().Service<PreferenceStore>()).language == LanguageOf(language);
}

void LanguageButton::Show(bool chosen) {
  shown_ = chosen;
  if (auto* image = gameObject().GetComponent<Image>())
    image->color = chosen ? chosenColor : otherColor;
  // Only the first child with a text in or under it is recoloured; the break leaves later texts as
  // they are.
  for (GameObject* child : gameObject().children())
    if (auto* caption = child->GetComponentInChildren<Text>(true)) {
      caption->color = chosen ? chosenTextColor : otherTextColor;
      break;
    }
}

std::string LanguageButton::DumpState() const {
  return language + (chosen() ? " chosen" : " not chosen");
}

void LanguageButton::Describe(TypeBuilder<LanguageButton>& type) {
  type.Help("A language button of the menu: it shows whether its language is the one chosen.")
      .Field("language", &LanguageButton::language)
      .Field("chosenColor", &LanguageButton::chosenColor)
      .Field("chosenTextColor", &LanguageButton::chosenTextColor)
      .Field("otherColor", &LanguageButton::otherColor)
      .Field("otherTextColor", &LanguageButton::otherTextColor);
}

}  // namespace tales
