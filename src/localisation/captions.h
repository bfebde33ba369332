#pragma once
// Sets a component's UI texts to their phrases in one language.

#include <initializer_list>

#include "engine/object_ref.h"
#include "localisation/texts.h"
#include "ui/widgets.h"

namespace tales {

struct Caption {
  const ComponentRef<Text>& text;  // may be unset or gone: then nothing changes
  const Phrase& phrase;
};

void ShowCaptions(Language language, std::initializer_list<Caption> captions);

}  // namespace tales
