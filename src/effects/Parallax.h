#pragma once
// A background that slides left at scrollSpeed and jumps back by tileSizeZ each time it has
// travelled that far: with a seamless tile of that length the scroll never ends. It follows game
// time since the engine started, so it stands still while the game is paused and does not jump
// when a scene loads.

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace crux {

class Parallax : public Behaviour<Parallax> {
 public:
  float scrollSpeed = 0.0f;  // scene units per second
  float tileSizeZ = 0.0f;    // repeat length of the tile; 0 keeps the background at its start
  Vec3 startPosition{};      // local position at start
  Ref<Transform> myTransform;

  void VisitRefs(RefVisitor& v) override { v(myTransform); }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace crux
