// The extruder on prepared objects in a running scene, with the physics running.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "effects/Extruder.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PolygonCollider2D.h"
#include "platform/SpriteRenderer.h"

namespace crux {
namespace {

// A ledge 4 wide and 1 high, its top at y = 0 in its own frame; an "L" so the caps need clipping.
const std::vector<OutlinePoint> kLedge = {{-2, -1}, {2, -1}, {2, 0}, {-1, 0}, {-1, 1}, {-2, 1}};

// An engine without a window, plus physics, for one test. The physics system is added in the
// constructor, before any scene is loaded. Call Load first, then use scene() or run more frames
// through host.
struct World {
  engine::HeadlessHost host;
  World() { host.engine().AddSystem<engine::PhysicsSystem>(); }
  // Tests fill their object pointers inside the build callback and use them as soon as this
  // returns. The frame run here comes after the load request, so the scene is up by then.
  void Load(std::function<void(Scene&)> build) {
    host.engine().scenes().Register("Test", std::move(build));
    host.engine().scenes().LoadScene("Test");
    host.RunFrame();
  }
  // Dereferences the active scene, so it may be used only after Load.
  Scene& scene() { return *host.engine().scenes().activeScene(); }
};

// Builds an object ready for Extrude(): an outline, two depths and a choice of mode. The scale of
// 2 is deliberately not 1, so that a test can tell whether the result takes over the object's
// scale.
GameObject& Prepared(Scene& s, std::string name, Vec3 position, bool spriteShape) {
  GameObject& o = s.CreateObject(ObjectDef{.name = std::move(name), .position = position, .scale = {2, 2, 2}});
  o.AddComponent<PolygonCollider2D>().points = kLedge;
  auto& extruder = o.AddComponent<Extruder>();
  extruder.isSpriteShape = spriteShape;
  extruder.frontDistance = -1.0f;
  extruder.backDistance = 1.0f;
  return o;
}

// A dynamic body of radius 0.2. At rest on a surface its centre is 0.2 above it, which is the
// height the landing check expects.
GameObject& Ball(Scene& s, Vec3 position) {
  GameObject& b = s.CreateObject(ObjectDef{.name = "Ball", .position = position});
  b.AddComponent<Rigidbody>();
  b.AddComponent<SphereCollider>().SetRadius(0.2f);
  return b;
}

// In sprite-shape mode the collider goes on a separate root object named after the source with
// "_mesh" added, and the source loses only its Extruder.
TEST(Extruder, SplineShapeGetsAKinematicRockColliderOfItsOwn) {
  World w;
  GameObject* shape = nullptr;
  w.Load([&](Scene& s) { shape = &Prepared(s, "Ledge", {3, 4, 0}, true); });
  shape->GetComponent<Extruder>()->Extrude();

  EXPECT_EQ(shape->GetComponent<Extruder>(), nullptr);
  EXPECT_NE(shape->GetComponent<PolygonCollider2D>(), nullptr) << "the shape itself is unchanged";
  EXPECT_EQ(shape->GetComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(shape->transform().childCount(), 0u);

  GameObject* made = w.scene().Find("Ledge_mesh");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), nullptr);
  EXPECT_EQ(made->transform().position(), (Vec3{3, 4, 0}));
  // The source is scaled by 2, yet the new object keeps a scale of 1; only the position is carried
  // over.
  EXPECT_EQ(made->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(made->layer(), kRockLayer);
  ASSERT_NE(made->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(made->GetComponent<Rigidbody>()->isKinematic());
  const MeshCollider* collider = made->GetComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  ASSERT_TRUE(collider->sharedMesh());
  // Six outline points give 12 vertices, one ring at each depth. The indices are 6 * 6 = 36 for
  // the sides plus 2 * 3 * 4 = 24 for two caps of four triangles, 60 in all.
  EXPECT_EQ(collider->sharedMesh()->vertices.size(), 2 * kLedge.size());
  EXPECT_EQ(collider->sharedMesh()->indices.size(), 6 * kLedge.size() + 2 * 3 * (kLedge.size() - 2));

  // The collider holds: a ball dropped on the ledge's lower step comes to rest on it.
  GameObject& ball = Ball(w.scene(), {3 + 1.0f, 4 + 2.0f, 0});
  w.host.RunFrames(90);
  // The ball starts 1 to the right of the ledge's origin, over the lower step, whose top is at
  // local y = 0. That height is 4 in the world whatever the scale, so the centre should settle
  // near 4.2.
  EXPECT_NEAR(ball.transform().position().y, 4 + 0.2f, 0.05f);
}

// In plain mode the object itself becomes the collider, so its SpriteRenderer moves to a child.
// The fields are set to distinctive values, so that one lost or swapped on the way shows up.
TEST(Extruder, PlainSpriteBecomesTheColliderWithItsPictureOnAChild) {
  World w;
  GameObject* sprite = nullptr;
  auto material = std::make_shared<gfx::Material>();
  w.Load([&](Scene& s) {
    sprite = &Prepared(s, "Boulder", {0, 0, 0}, false);
    auto& picture = sprite->AddComponent<SpriteRenderer>();
    picture.sprite = gfx::Sprite{.texture = gfx::TextureId{7}, .x = 1, .y = 2, .width = 30, .height = 40};
    picture.color = {0.5f, 0.6f, 0.7f, 0.8f};
    picture.flipX = true;
    picture.sharedMaterial = material;
    picture.sortingLayer = 2;
    picture.sortingOrder = 3;
    picture.spriteSortPoint = SpriteSortPoint::Pivot;
  });
  sprite->GetComponent<Extruder>()->Extrude();

  EXPECT_EQ(sprite->GetComponent<Extruder>(), nullptr);
  EXPECT_EQ(sprite->GetComponent<PolygonCollider2D>(), nullptr);
  ASSERT_NE(sprite->GetComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(sprite->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(sprite->layer(), kDefaultLayer);
  ASSERT_EQ(sprite->transform().childCount(), 1u);
  const Transform& child = sprite->transform().GetChild(0);
  EXPECT_EQ(child.gameObject().name(), "Boulder_sprite");
  // An identity local transform keeps the picture exactly where the parent drew it, with the
  // parent's scale still applied.
  EXPECT_EQ(child.localPosition(), Vec3{});
  EXPECT_EQ(child.localRotation(), Quat{});
  EXPECT_EQ(child.localScale(), (Vec3{1, 1, 1}));
  // The same picture, now drawn by the child.
  EXPECT_EQ(sprite->GetComponent<SpriteRenderer>(), nullptr);
  const SpriteRenderer* picture = child.gameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite.texture, gfx::TextureId{7});
  EXPECT_EQ(picture->sprite.width, 30);
  EXPECT_EQ(picture->sprite.height, 40);
  EXPECT_EQ(picture->color, (gfx::Color{0.5f, 0.6f, 0.7f, 0.8f}));
  EXPECT_TRUE(picture->flipX);
  EXPECT_FALSE(picture->flipY);
  // Compares pointers: the child must share the same material object, not hold an equal copy.
  EXPECT_EQ(picture->sharedMaterial, material);
  EXPECT_EQ(picture->sortingLayer, 2);
  EXPECT_EQ(picture->sortingOrder, 3);
  EXPECT_EQ(picture->spriteSortPoint, SpriteSortPoint::Pivot);
  // The separate "_mesh" object belongs to the other mode and must not appear here.
  EXPECT_EQ(w.scene().Find("Boulder_mesh"), nullptr);
}

// Without a PolygonCollider2D the outline comes from the sprite's rectangle, and the temporary
// collider is removed afterwards.
TEST(Extruder, PlainSpriteWithoutAnOutlineIsFittedToItsPicture) {
  World w;
  GameObject* sprite = nullptr;
  w.Load([&](Scene& s) {
    sprite = &s.CreateObject("Slab");
    // 30 x 40 pixels at 10 a unit, standing on its pivot: 3 wide, 4 high, x -1.5..1.5, y 0..4.
    sprite->AddComponent<SpriteRenderer>().sprite =
        gfx::Sprite{.texture = gfx::TextureId{7}, .width = 30, .height = 40, .pivot = {0.5f, 0}, .pixelsPerUnit = 10};
    auto& extruder = sprite->AddComponent<Extruder>();
    extruder.isSpriteShape = false;
    extruder.frontDistance = -1;
    extruder.backDistance = 2;
  });
  sprite->GetComponent<Extruder>()->Extrude();

  EXPECT_EQ(sprite->GetComponent<PolygonCollider2D>(), nullptr) << "the outline it was given is gone again";
  const MeshCollider* collider = sprite->GetComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  ASSERT_TRUE(collider->sharedMesh());
  const std::vector<Vec3>& v = collider->sharedMesh()->vertices;
  // Four corners at two depths give 8 vertices; the sides take 24 indices and the two caps 12,
  // hence 36.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(collider->sharedMesh()->indices.size(), 36u);
  // The extremes are gathered over all the vertices, so the check does not depend on which corner
  // comes first.
  Vec3 lo = v[0], hi = v[0];
  for (const Vec3& p : v) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Width is 30 / 10 = 3, split evenly by the pivot at 0.5; height is 40 / 10 = 4, all above the
  // pivot at 0. The z range is the front and back distances, unequal so that a swap or sign error
  // would show.
  EXPECT_EQ(lo, (Vec3{-1.5f, 0, -1}));
  EXPECT_EQ(hi, (Vec3{1.5f, 4, 2}));
  ASSERT_EQ(sprite->transform().childCount(), 1u);
  EXPECT_NE(sprite->transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>(), nullptr);
}

// An outline needs three points for a face. In each case Extrude() has to give up with one log
// line naming the object, and still remove the Extruder.
TEST(Extruder, ObjectWithNothingToFitAnOutlineToGetsALogLineAndNoCollider) {
  struct Case {
    const char* name;
    bool spriteShape;
    std::vector<OutlinePoint> outline;  // none: no 2D collider at all
    bool hasCollider2D;
  } cases[] = {
      {"no collider, no picture", true, {}, false},
      {"no collider, no picture, plain", false, {}, false},
      {"two points", true, {{0, 0}, {1, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps objects from one out of the counts of the next.
    World w;
    GameObject* bare = nullptr;
    w.Load([&](Scene& s) {
      bare = &s.CreateObject("Bare");
      if (c.hasCollider2D) bare->AddComponent<PolygonCollider2D>().points = c.outline;
      bare->AddComponent<Extruder>().isSpriteShape = c.spriteShape;
    });
    // Counted before the call, so that a stray "_mesh" object or picture child would be noticed.
    const std::size_t objects = w.scene().objectCount();
    // Capturing begins after the scene is loaded, so the single line expected below can only come
    // from Extrude().
    testing::LogCapture log;
    bare->GetComponent<Extruder>()->Extrude();
    // Must be fatal, since the next check reads the first line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Bare"), std::string::npos);
    EXPECT_EQ(w.scene().objectCount(), objects);
    EXPECT_EQ(bare->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Extruder>(), nullptr);
    EXPECT_NE(bare->GetComponent<PolygonCollider2D>(), nullptr) << "one was added, or kept";
  }
}

}  // namespace
}  // namespace crux
