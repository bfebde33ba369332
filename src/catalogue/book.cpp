/*
 * Copies the sprite set in the scene into the Image on the same object at start; without an Image
 * nothing is shown, and Validate reports that.
 */
#include "catalogue/book.h"

#include "engine/game_object.h"

namespace tales {

void Book::Describe(TypeBuilder<Book>& type) {
  type.Help("A fixed cover: shows its sprite in the picture of its own object.")
      .Field("m_Sprite", &Book::m_Sprite);
}

void Book::OnStart() {
  m_Image = gameObject().GetComponent<Image>();
  if (m_Image != nullptr) m_Image->sprite = m_Sprite;
}

void Book::Validate(std::vector<std::string>& problems) const {
  if (gameObject().GetComponent<Image>() == nullptr) problems.push_back("no Image on its object");
}

}  // namespace tales
