/*
 * Makes a label's text, color and size loadable and quotes the text in dumps.
 */
#include "platform/widgets.h"

namespace tales {

void Text::Describe(TypeBuilder<Text>& type) {
  type.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}

std::string Text::DumpState() const {
  return "text \"" + text + "\"";
}

}  // namespace tales
