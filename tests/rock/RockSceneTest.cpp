// The climb scenes as the climb's components find them: solid rock on the rock layer, the cup
// and the water as triggers, the camera where the follow expects it, and the names they are
// wired by.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "effects/MatchScreen.h"
#include "effects/Parallax.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "platform/Preferences.h"
#include "platform/Physics.h"
#include "platform/UICanvas.h"
#include "look/SceneTextures.h"
#include "rock/RockLook.h"
#include "rock/RockScene.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

struct Climb {
  // The game's rock scenes hold a climber, who loads and saves a progress record.
  testing::TempDataDir dir;
  engine::HeadlessHost host;
  Climb() {
    // Read once: the tutorial would hold the climb still.
    Preferences::SetInt("Tutorial", 1);
    host.engine().AddSystem<engine::PhysicsSystem>();
    RegisterGameScenes(host.engine().scenes());
  }
  Scene& Load(const std::string& name) {
    host.engine().scenes().LoadScene(name);
    host.RunFrame();
    Scene* scene = host.engine().scenes().activeScene();
    EXPECT_TRUE(scene && scene->name() == name);
    return *scene;
  }
};

TEST(RockScene, EverySceneHasSolidRockACupAtItsHeightAndTheCamera) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    Climb climb;
    Scene& scene = climb.Load(RockSceneName(id));

    GameObject* rocks = scene.Find("Rocks");
    ASSERT_TRUE(rocks);
    auto colliders = rocks->GetComponentsInChildren<MeshCollider>();
    EXPECT_EQ(colliders.size(), load.rock->pieces.size());
    for (MeshCollider* c : colliders) {
      EXPECT_EQ(c->gameObject().layer(), kRockLayer) << c->name();
      EXPECT_FALSE(c->isTrigger());
      EXPECT_FALSE(c->attachedRigidbody()) << "the rock does not move";
      EXPECT_GE(c->outline().size(), 3u);
    }

    GameObject* spawn = scene.Find("ClimberSpawn");
    GameObject* cup = scene.Find("Cup");
    ASSERT_TRUE(spawn && cup);
    auto* trigger = cup->GetComponent<BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger());
    const float cupHeight = cup->transform().position().y + trigger->center().y - spawn->transform().position().y;
    EXPECT_NEAR(cupHeight, load.rock->height, 0.5f);

    GameObject* camera = climb.host.engine().mainCamera();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
    ASSERT_TRUE(camera->GetComponent<Camera>());
    EXPECT_TRUE(camera->GetComponent<Camera>()->orthographic);
    ASSERT_TRUE(camera->GetComponent<MatchScreen>());
    EXPECT_FLOAT_EQ(camera->GetComponent<MatchScreen>()->sceneWidth, 5.9f);

    GameObject* canvas = scene.Find("Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->GetComponent<ui::Canvas>());

    std::size_t pools = 0;
    for (GameObject* o : scene.objects()) {
      if (o->name() != "Water") continue;
      ++pools;
      auto* box = o->GetComponent<BoxCollider>();
      ASSERT_TRUE(box);
      EXPECT_TRUE(box->isTrigger());
    }
    EXPECT_EQ(pools, load.rock->water.size());
  }
}

// A window resized after the camera was fitted shows far more than the scene's width: whatever
// its aspect, the sky, every background layer (the clouds however far they have scrolled) and
// the ground reach past both its sides.
TEST(RockScene, SkyBackgroundAndGroundReachPastTheSidesOfAWideWindow) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    Climb climb;
    Scene& scene = climb.Load(RockSceneName(id));
    GameObject* camera = climb.host.engine().mainCamera();
    ASSERT_TRUE(camera && camera->GetComponent<Camera>());
    const float halfHeight = camera->GetComponent<Camera>()->orthographicSize;
    auto span = [](GameObject& o) {
      auto* filter = o.GetComponent<MeshFilter>();
      EXPECT_TRUE(filter && filter->sharedMesh) << o.name();
      if (!filter || !filter->sharedMesh) return std::pair{0.0f, 0.0f};
      const gfx::Bounds& b = filter->sharedMesh->GetBounds();
      const float x = o.transform().position().x;
      return std::pair{x + b.min.x, x + b.max.x};
    };
    for (float aspect : {9.0f / 16, 16.0f / 9, 21.0f / 9, 4.0f}) {
      SCOPED_TRACE(aspect);
      const float halfWidth = halfHeight * aspect;
      GameObject* sky = scene.Find("Sky");
      ASSERT_TRUE(sky);
      for (GameObject* part : {sky, scene.Find("SkyBelow")}) {
        ASSERT_TRUE(part);
        const auto [left, right] = span(*part);
        EXPECT_LE(left, -halfWidth) << part->name();
        EXPECT_GE(right, halfWidth) << part->name();
      }
      GameObject* background = scene.Find("Background");
      ASSERT_TRUE(background);
      int layers = 0;
      for (Transform* layer : background->transform().children()) {
        ++layers;
        GameObject& o = layer->gameObject();
        if (auto* clouds = layer->childCount() > 0 ? &layer->GetChild(0).gameObject() : nullptr) {
          const auto [left, right] = span(*clouds);
          const float tile = clouds->GetComponent<Parallax>()->tileSizeZ;
          EXPECT_LE(left, -halfWidth) << "clouds";
          EXPECT_GE(right - tile, halfWidth) << "clouds, a whole tile scrolled away";
        } else {
          const auto [left, right] = span(o);
          EXPECT_LE(left, -halfWidth) << "layer " << layers;
          EXPECT_GE(right, halfWidth) << "layer " << layers;
        }
      }
      EXPECT_EQ(layers, static_cast<int>(LoadRock(id).rock->background.size()));
      bool ground = false;
      for (Transform* piece : scene.Find("Rocks")->transform().children()) {
        if (!piece->gameObject().name().ends_with("_ground")) continue;
        ground = true;
        const auto [left, right] = span(piece->GetChild(0).gameObject());
        EXPECT_LE(left, -halfWidth) << "ground";
        EXPECT_GE(right, halfWidth) << "ground";
      }
      EXPECT_TRUE(ground);
    }
  }
}

// A rock set filmed by a camera of its own wears the rock's own sky on that camera and its
// background layers where that camera sees them already, before any frame has moved them.
TEST(RockScene, ASetFilmedByACameraHasTheRocksSkyAndBackdrop) {
  const RockLoad load = LoadRock(1);
  ASSERT_TRUE(load) << load.error;
  const RockDef& rock = *load.rock;
  Climb climb;
  GameObject *camera = nullptr, *bare = nullptr;
  std::vector<float> heights;  // the layers' as built, before any frame
  climb.host.engine().scenes().Register("Studio", [&](Scene& s) {
    auto& assets = s.CreateObject("Assets").AddComponent<SceneTextures>();
    camera = &s.CreateObject(ObjectDef{.name = "StudioCamera", .position = {-400, 30, kCameraZ}});
    GameObject& set = s.CreateObject(ObjectDef{.name = "Set", .position = {-400, 0, 0}});
    BuildRockSet(s, rock, set.transform(), assets, camera);
    if (GameObject* background = s.Find("Background"))
      for (Transform* layer : background->transform().children()) heights.push_back(layer->position().y);
    bare = &s.CreateObject(ObjectDef{.name = "Bare", .position = {-300, 0, 0}});
    BuildRockSet(s, rock, bare->transform(), assets);
  });
  Scene& scene = climb.Load("Studio");
  ASSERT_TRUE(camera && bare);
  ASSERT_EQ(camera->transform().childCount(), 1u);
  GameObject& sky = camera->transform().GetChild(0).gameObject();
  EXPECT_EQ(sky.name(), "Sky");
  const gfx::Mesh& gradient = *sky.GetComponent<MeshFilter>()->sharedMesh;
  // The sky as seen from the camera's height on the climb.
  const SkyColours seen = rocklook::SkyAt(rock, 30);
  ASSERT_FALSE(rock.light.empty());
  EXPECT_FALSE(seen.top == rock.sky.top) << "the light changes on the way up";
  EXPECT_TRUE(gradient.colors.front() == seen.horizon && gradient.colors.back() == seen.top);
  int layers = 0;
  for (GameObject* o : scene.objects()) {
    if (o->name() != "Background") continue;
    ASSERT_EQ(o->transform().parent(), &scene.Find("Set")->transform()) << "only the filmed set has one";
    for (Transform* layer : o->transform().children()) {
      const BackgroundLayer& def = rock.background[static_cast<std::size_t>(layers++)];
      EXPECT_NEAR(heights.at(static_cast<std::size_t>(layers - 1)), 30 * (1 - def.follow) + def.base, 1e-3f);
      EXPECT_FLOAT_EQ(layer->position().x, -400);
    }
  }
  EXPECT_EQ(layers, static_cast<int>(rock.background.size()));
  EXPECT_GT(layers, 0);
}

// A stone dropped onto the first ledge of each rock stays on it: the colliders are solid.
TEST(RockScene, AStoneComesToRestOnTheSummit) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    // The summit: the one piece with open air over its top (the chimney's flakes stand on one
    // another).
    const RockPiece* first = nullptr;
    for (const RockPiece& p : load.rock->pieces)
      if (p.kind == PieceKind::Summit) first = &p;
    ASSERT_TRUE(first);
    // Over its highest flat edge, halfway between the cup's reach (its trigger is 0.9 m wide) and
    // the edge's far end: a stone in the cup would win the climb and stop the clock.
    float x = 0, top = -1e9f;
    const float cupX = load.rock->cup.x;
    const auto& pts = first->points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      OutlinePoint a = pts[i], b = pts[(i + 1) % pts.size()];
      if (std::abs(b.y - a.y) > 0.2f * std::abs(b.x - a.x) || std::abs(b.x - a.x) < 0.1f) continue;
      if ((a.y + b.y) * 0.5f <= top) continue;
      top = (a.y + b.y) * 0.5f;
      const OutlinePoint far = std::abs(a.x - cupX) > std::abs(b.x - cupX) ? a : b;
      const float reach = cupX + (far.x < cupX ? -0.55f : 0.55f);
      x = (far.x + reach) * 0.5f;
    }
    ASSERT_GT(top, -1e9f) << "the summit has a flat top";
    ASSERT_GT(std::abs(x - cupX), 0.65f) << "room on the summit beside the cup";
    Climb climb;
    Scene& scene = climb.Load(RockSceneName(id));
    // The climb stands the rock where its start puts the climber's soles.
    GameObject* spawn = scene.Find("ClimberSpawn");
    ASSERT_TRUE(spawn);
    top += spawn->transform().position().y - load.rock->start.y;
    GameObject& ball =
        scene.CreateObject(ObjectDef{.name = "Stone", .layer = kClimberLayer, .position = {x, top + 0.8f, 0}});
    // A box, which does not roll off a ledge's gentle slope as a ball would.
    ball.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetConstraints(kFreezePositionZ);
    climb.host.RunFrames(120);
    EXPECT_GT(ball.transform().position().y, top - 0.4f) << "fell through";
    EXPECT_LT(ball.transform().position().y, top + 0.4f);
    EXPECT_LT(Length(body.velocity()), 0.05f);
  }
}

TEST(RockScene, TheRegistryHoldsTheMenuAndSevenRocks) {
  Climb climb;
  for (const char* name : {"MainMenu", "Rock1", "Rock2", "Rock3", "Rock4", "Rock5", "Rock6", "Rock7"})
    EXPECT_TRUE(climb.host.engine().scenes().IsRegistered(name)) << name;
  EXPECT_FALSE(climb.host.engine().scenes().IsRegistered("Rock0"));
  EXPECT_FALSE(climb.host.engine().scenes().IsRegistered("Rock8"));
  Scene& menu = climb.Load("MainMenu");
  EXPECT_TRUE(menu.Find("Rocks"));
  EXPECT_FALSE(menu.Find("Cup")) << "the backdrop is not a climb";
}

// A broken rock file leaves a scene with a camera and a log line; nothing crashes.
TEST(RockScene, ABrokenRockFileStillGivesAScene) {
  testing::TempDataDir dir;
  const std::string content = dir / "content";
  std::filesystem::create_directories(content + "/rocks");
  std::ofstream(content + "/rocks/rock2.json") << "{\"id\": 2, \"height\": ";
  ::setenv("CRUX_CONTENT_DIR", content.c_str(), 1);
  testing::LogCapture log;
  Climb climb;
  bool built = true;
  climb.host.engine().scenes().Register("Broken", [&](Scene& s) { built = BuildRockSceneFromFile(s, 2); });
  Scene& scene = climb.Load("Broken");
  ::unsetenv("CRUX_CONTENT_DIR");
  EXPECT_FALSE(built);
  EXPECT_TRUE(climb.host.engine().mainCamera());
  EXPECT_TRUE(scene.Find("Canvas"));
  EXPECT_FALSE(scene.Find("Cup"));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("rock2.json: not a JSON document"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace crux
