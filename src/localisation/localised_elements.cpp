#include "localisation/localised_elements.h"

namespace tales {

void LButton::Describe(TypeBuilder<LButton>& type) {
  type.Field("button", &LButton::button)
      .Field("ruImage", &LButton::ruImage)
      .Field("enImage", &LButton::enImage);
}

void LImage::Describe(TypeBuilder<LImage>& type) {
  type.Field("mimage", &LImage::mimage)
      .Field("ruImage", &LImage::ruImage)
      .Field("enImage", &LImage::enImage);
}

void LSprites::Describe(TypeBuilder<LSprites>& type) {
  type.Field("mimage", &LSprites::mimage)
      .Field("ruImage", &LSprites::ruImage)
      .Field("enImage", &LSprites::enImage);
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
