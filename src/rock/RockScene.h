#pragma once
// A climb scene built from a rock: the rock's colliders on the rock layer, the rock drawn as lit
// stone in front of its wall, the sky and the background layers, the camera at x = 0, z = -10
// fitted to the screen, the goal cup, the water, the climber's spawn point and the canvas root
// of the climb screens.
//
// Objects the climb's components are wired to, by name:
//   "Main Camera"  (tag "MainCamera") the camera; the climber controller moves its height
//   "ClimberSpawn" where the climber's feet start
//   "Cup"          the goal cup's trigger, at the rock's height; its controller goes here
//   "Water"        each pool's trigger box; its water contact goes here
//   "Canvas"       the root of the HUD and the climb screens
//   "Rocks"        parent of one object per rock piece, each with its collider

#include <optional>
#include <string>

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "rock/RockFile.h"

namespace crux {

class Scene;
class SceneTextures;

inline constexpr float kCameraZ = -10.0f;
inline constexpr float kSceneWidth = 5.9f;  // metres across a phone's screen (a wider one shows more either side)
// The colliders reach this far either side of the climber's plane (z = 0).
inline constexpr float kColliderDepth = 1.0f;
// The camera starts this far above the climber's feet: on the spine, as the follow keeps it.
inline constexpr float kCameraStartAbove = 1.0f;

struct RockSceneOptions {
  bool cup = true;    // the menu's backdrop has none
  bool canvas = true;
  float cameraY = -1;  // below 0: the start's
  // Where the climber's feet stand at the start; unset: where the rock file puts them.
  std::optional<float> startY;
};

// Fills `scene` from a sound rock.
void BuildRockScene(Scene& scene, const RockDef& rock, const RockSceneOptions& options = {});
// Loads content/rocks/rock<id>.json and builds it. A rock that does not load leaves a scene with
// only a camera over an empty sky (the log says why) and gives false.
bool BuildRockSceneFromFile(Scene& scene, int rockId, const RockSceneOptions& options = {});

// The rock alone (wall, pieces, decorations, water and cup) under `root`, with no camera or
// canvas: for filming it beside another scene's content. Its textures go to `assets`. Given the
// camera that films it, its sky hangs on that camera and its background layers stand under
// `root` where that camera sees them.
void BuildRockSet(Scene& scene, const RockDef& rock, Transform& root, SceneTextures& assets,
                  GameObject* camera = nullptr);

// Keeps a background layer at a fraction of the camera's climb: y = camera y × (1 − follow) +
// base, so a far layer (follow near 0) barely moves on screen while the rock scrolls by.
class FollowHeight : public Behaviour<FollowHeight> {
 public:
  Ref<Transform> target;  // the camera
  float follow = 0.05f;
  float base = 0;
  void VisitRefs(RefVisitor& v) override { v(target); }

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

// Turns the sky's colours to those of the height its camera has climbed to: the sky gradient on
// its own object and the horizon's colour below it on its first child.
class SkyByHeight : public Behaviour<SkyByHeight> {
 public:
  RockDef look;  // only the sky and the light stops are read

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
  float shownAt_ = -1e9f;
};

// Waves the top row of its water's mesh.
class WaterSurface : public Behaviour<WaterSurface> {
 public:
  float amplitude = 0.035f;
  float height = 0.5f;  // the still surface, in the mesh's frame

 protected:
  void Update() override;
};

}  // namespace crux
