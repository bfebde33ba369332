/*
 * Ties the target and the Russian and English variants of the button, text and text mesh records
 * to the field names that scene data uses for them.
 */
#include "localisation/localised_elements.h"

namespace tales {

void LButton::Describe(TypeBuilder<LButton>& type) {
  type.Field("button", &LButton::button)
      .Field("ruImage", &LButton::ruImage)
      .Field("enImage", &LButton::enImage);
}

void LText::Describe(TypeBuilder<LText>& type) {
  type.Field("text", &LText::text).Field("ruText", &LText::ruText).Field("enText", &LText::enText);
}

void LTextMesh::Describe(TypeBuilder<LTextMesh>& type) {
  type.Field("text", &LTextMesh::text)
      .Field("ruText", &LTextMesh::ruText)
      .Field("enText", &LTextMesh::enText);
}

}  // namespace tales
