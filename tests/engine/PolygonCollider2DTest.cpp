/*
 * Checks which outline a PolygonCollider2D ends up with when it is added to an object of a running
 * scene. Each table row gets its own host and scene, adds the picture, if the row has one, before
 * the collider, and compares the collider's points with the expected corners in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneTestKit.h"
#include "platform/PolygonCollider2D.h"
#include "platform/SpriteRenderer.h"

namespace crux::testing {
namespace {

// Added to a running object, the outline fits the picture's rectangle, where its size is known.
TEST(PolygonCollider2D, FitsTheSpritesRectangleWhenItHasNoPointsOfItsOwn) {
  struct Case {
    const char* name;
    bool picture;
    gfx::Sprite sprite;
    // Counts where the sprite gives no width or height: 100 by 150 at 50 pixels per unit makes 2
    // by 3 units.
    gfx::TextureSize drawnAt;
    // In the first row 200 by 100 becomes 2 by 1 units, so 100 pixels make a unit, with corners
    // half of that either side of the centre.
    std::vector<OutlinePoint> given, expected;
  } cases[] = {
      {"own rectangle, centred",
       true,
       {.width = 200, .height = 100},
       {},
       {},
       {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}},
      {"whole texture, pivot at the lower left",
       true,
       {.pivot = {0, 0}, .pixelsPerUnit = 50},
       {100, 150},
       {},
       {{0, 0}, {2, 0}, {2, 3}, {0, 3}}},
      {"texture not drawn yet", true, {}, {}, {}, {}},
      {"no picture", false, {}, {}, {}, {}},
      {"points of its own",
       true,
       {.width = 200, .height = 100},
       {},
       {{0, 0}, {1, 0}, {0, 1}},
       {{0, 0}, {1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HeadlessHost host;
    GameObject* o = nullptr;
    host.engine().scenes().Register("t", [&](Scene& s) { o = &s.CreateObject("Slab"); });
    host.engine().scenes().LoadScene("t");
    host.RunFrame();
    if (c.picture) {
      auto& picture = o->AddComponent<SpriteRenderer>();
      picture.sprite = c.sprite;
      picture.SetTextureSize(c.drawnAt);
    }
    // Points set before it wakes: a prepared collider's own are kept.
    PolygonCollider2D prepared;
    prepared.points = c.given;
    EXPECT_EQ(o->AddComponent<PolygonCollider2D>(prepared).points, c.expected);
  }
}

}  // namespace
}  // namespace crux::testing
