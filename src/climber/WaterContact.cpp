/*
 * Turns the pelvis crossing a trigger's edge into an event, a one-shot sound, a splash and a new
 * constant force on the player. Entry and exit mirror each other, swapping kWaterLift and
 * kDryLift; an empty reference just skips its own effect.
 */
#include "climber/WaterContact.h"

#include "climber/ClimbEvents.h"
#include "climber/Emitter.h"
#include "climber/PlayerController.h"
#include "platform/Physics.h"

namespace crux {
namespace {

// The name test picks one body out of the climber's layer, so the other limbs cause no extra
// splashes.
bool IsPelvis(const Collider& c) { return c.gameObject().layer() == kClimberLayer && c.name() == kPelvisName; }

void SetLift(PlayerController* p, Vec3 lift) {
  if (p)
    if (ConstantForce* f = p->force.Get()) f->SetForce(lift);
}

}  // namespace

void WaterContact::Splash(const Collider& pelvis) {
  if (Emitter* s = splash.Get()) {
    const Vec3 own = s->transform().position();
    // Only x follows the pelvis; the emitter keeps its own height and depth.
    s->MoveTo({pelvis.transform().position().x, own.y, own.z});
    s->Play();
  }
}

void WaterContact::OnTriggerEnter(Collider& other) {
  if (!IsPelvis(other)) return;
  ReportClimbEvent(*this, {.kind = ClimbEventKind::WaterIn});
  if (AudioSource* s = sound.Get()) s->PlayOneShot(waterIn);
  Splash(other);
  SetLift(player.Get(), kWaterLift);
}

void WaterContact::OnTriggerExit(Collider& other) {
  if (!IsPelvis(other)) return;
  ReportClimbEvent(*this, {.kind = ClimbEventKind::WaterOut});
  SetLift(player.Get(), kDryLift);
  if (AudioSource* s = sound.Get()) s->PlayOneShot(waterOut);
  Splash(other);
}

void WaterContact::VisitRefs(RefVisitor& v) { v(player, sound, splash); }

}  // namespace crux
