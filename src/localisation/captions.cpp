/*
 * Writes each caption's phrase, in the one requested language, into its text component.
 */
#include "localisation/captions.h"

namespace tales {

void ShowCaptions(Language language, std::initializer_list<Caption> captions) {
  for (const Caption& caption : captions)
    SetText(caption.text, caption.phrase.In(language));
}

}  // namespace tales
