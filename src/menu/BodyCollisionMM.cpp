/*
 * Passes a body part's collisions to the menu by the layer of what was struck: rock as a passing
 * hit, ground as the final one, other layers not at all.
 */
#include "menu/BodyCollisionMM.h"

#include "platform/PhysicsTypes.h"
#include "menu/MainMenu.h"
#include "platform/Physics.h"

namespace crux {

void BodyCollisionMM::OnCollisionEnter(const Collision& collision) {
  MainMenu* menu = mm.Get();
  if (!menu || !collision.gameObject) return;
  const int layer = collision.gameObject->layer();
  if (layer == kRockLayer)
    menu->TakeHit(false);
  else if (layer == kGroundLayer)
    menu->TakeHit(true);
}

}  // namespace crux
