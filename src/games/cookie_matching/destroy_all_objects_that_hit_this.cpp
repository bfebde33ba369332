/*
 * Destroys the object that carries it, not the one it hits, when a collision begins and the two
 * tags are dragSquare here and square on the other.
 */
#include "games/cookie_matching/destroy_all_objects_that_hit_this.h"

#include "engine/engine.h"
#include "physics2d/colliders.h"

namespace tales {

void DestroyAllObjectsThatHitThis::OnCollisionBegin(Collider2D& other) {
  if (other.gameObject().tag == "square" && gameObject().tag == "dragSquare")
    engine().Destroy(gameObject());
}

void DestroyAllObjectsThatHitThis::Describe(TypeBuilder<DestroyAllObjectsThatHitThis>& type) {
  type.Help(
      "On an object tagged dragSquare: destroys it when its solid collider runs into one of an "
      "object tagged square.");
}

}  // namespace tales
