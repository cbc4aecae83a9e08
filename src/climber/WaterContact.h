#pragma once
// A water volume (a trigger): the climber's pelvis entering it gets a stronger lift and a splash.

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;
class Emitter;

inline constexpr const char* kPelvisName = "Bip01 Pelvis";
inline constexpr Vec3 kWaterLift{0, 120, 0};
inline constexpr Vec3 kDryLift{0, 50, 0};

class WaterContact : public Behaviour<WaterContact> {
 public:
  Ref<PlayerController> player;
  Ref<AudioSource> sound;
  AudioClip waterIn;
  AudioClip waterOut;
  Ref<Emitter> splash;

  void VisitRefs(RefVisitor& v) override;

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Splash(const Collider& pelvis);
};

}  // namespace crux
