#pragma once
// A button that chooses a language shows whether its language is the one in force: filled dark
// with a white caption when it is, pale with a dark caption when it is not. It follows the stored
// language, whoever changes it. The caption is the first text among the button's children.

#include <optional>
#include <string>

#include "base/math.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "localisation/language.h"

namespace tales {

class LanguageButton : public Component {
 public:
  std::string language = "ru";                     // the code the button chooses
  Color chosenColor{0.541f, 0.29f, 0.165f, 1};     // #8a4a2a
  Color chosenTextColor{1, 1, 1, 1};               // white
  Color otherColor{1, 0.973f, 0.91f, 1};           // #fff8e8
  Color otherTextColor{0.541f, 0.29f, 0.165f, 1};  // #8a4a2a

  bool chosen() const { return shown_.value_or(false); }

  void OnStart() override;
  void OnUpdate() override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<LanguageButton>& type);

 private:
  void Show(bool chosen);
  bool InForce() const;

  std::optional<bool> shown_;
};

}  // namespace tales
