// The ten climber looks: the file, the skinned meshes made from it, and what they look like.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "LogCapture.h"
#include "climber/RagdollDef.h"
#include "common/Math.h"
#include "engine/GfxFixture.h"
#include "engine/gfx/Png.h"
#include "platform/SkinnedMeshRenderer.h"
#include "look/ClimberLook.h"
#include "look/ClimberLookMesh.h"
#include "look/ClimberLookShade.h"
#include "support/ClimberLookRender.h"
#include "support/TestClimb.h"

namespace crux {
namespace {

// The file is loaded once, on the first call, and the tests share the result, so references to a
// look stay valid for the whole run. A failed load is remembered too: each later call throws again
// without another attempt.
const std::vector<ClimberLook>& Looks() {
  static const std::optional<std::vector<ClimberLook>> looks = LoadClimberLooks();
  if (!looks) throw std::runtime_error("content/climbers/looks.json does not load");
  return *looks;
}

TEST(ClimberLooks, TheTenLooksLoadInIdOrderAndDiffer) {
  ASSERT_EQ(Looks().size(), 10u);
  const char* names[] = {"Jake", "Greta", "Diego", "Nina", "Bruno", "Olga", "Viktor", "Mila", "Zack", "Zoe"};
  // Two climbers count as dressed alike only when shirt colour, hair style and headwear all match;
  // a difference in one of them is enough. The insert reports false when the same combination is
  // already there.
  std::set<std::tuple<float, float, float, HairStyle, Headwear>> seen;
  for (int id = 0; id < kClimberCount; ++id) {
    const ClimberLook& look = Looks()[id];
    EXPECT_EQ(look.id, id);
    EXPECT_EQ(look.name, names[id]);
    EXPECT_TRUE(seen.insert({look.shirt.r, look.shirt.g, look.shirt.b, look.hairStyle, look.headwear}).second)
        << look.name << " dresses like another climber";
  }
  // The bruiser is the broadest, the featherweight the slightest.
  for (const ClimberLook& look : Looks()) {
    // Index 4 is Bruno and index 7 is Mila. The comparisons allow equality, so another climber may
    // share either extreme, and each of the two passes against itself.
    EXPECT_LE(look.shoulders, Looks()[4].shoulders);
    EXPECT_GE(look.shoulders, Looks()[7].shoulders);
  }
}

// A broken file is refused as a whole with one line saying why; the game falls back to plain looks.
TEST(ClimberLooks, ABrokenFileFailsWithOneLogLine) {
  // Ten minimal looks with ids 0 to 9. The text ",{" occurs only between two climbers, since
  // commas inside an object are followed by a space or a line break. The cases below rely on that
  // to find the last climber with rfind; a change to this layout could make them cut in the wrong
  // place.
  const std::string ten = [] {
    std::string list;
    for (int id = 0; id < 10; ++id)
      list += std::string(id ? "," : "") + R"({"id": )" + std::to_string(id) +
              R"(, "name": "N", "skin": "#ffffff", "hair": "#000000", "shirt": "#ff0000", "pants": "#0000ff",
                  "shoes": "#222222"})";
    return list;
  }();
  // The unmodified list has to parse, or the failures below would prove nothing about the fault
  // each case adds. It also shows that shoulders, hairStyle and outline may be left out.
  ASSERT_TRUE(ParseClimberLooks(R"({"climbers": [)" + ten + "]}", "test"));
  struct Case {
    std::string text, says;
  };
  // Cutting the list before the last ",{" removes climber 9, and appending the piece after that
  // comma repeats it, hence 0 and 2 looks. The cases with a single climber also lack the other
  // nine, yet the expected message names the bad field: a fault inside a climber is reported
  // before the count of looks, and reading stops at the first fault.
  const Case cases[] = {
      {"{\"climbers\": [", "not valid JSON"},
      {"[]", "no array \"climbers\""},
      {R"({"climbers": [], "extra": 1})", "unknown key \"extra\""},
      {R"({"climbers": [)" + ten.substr(0, ten.rfind(",{")) + "]}", "climber 9 has 0 looks"},
      {R"({"climbers": [)" + ten + "," + ten.substr(ten.rfind(",{") + 1) + "]}", "climber 9 has 2 looks"},
      {R"({"climbers": [{"id": 12}]})", ".id is not a whole number 0..9"},
      {R"({"climbers": [{"id": 0, "name": "N", "skin": "pink"}]})", ".skin is not a colour"},
      {R"({"climbers": [{"id": 0, "name": "N", "skin": "#ffffff", "hair": "#000000", "shirt": "#ff0000",
          "pants": "#0000ff", "shoes": "#222222", "shoulders": 3}]})",
       ".shoulders is not a number within 0.7..1.4"},
      {R"({"climbers": [{"id": 0, "name": "N", "skin": "#ffffff", "hair": "#000000", "shirt": "#ff0000",
          "pants": "#0000ff", "shoes": "#222222", "hairStyle": "afro"}]})",
       ".hairStyle is not one of"},
      {R"({"climbers": [{"id": 0, "name": "N", "skin": "#ffffff", "hair": "#000000", "shirt": "#ff0000",
          "pants": "#0000ff", "shoes": "#222222", "hat": "cap"}]})",
       "unknown key \"hat\""},
      {R"({"climbers": [{"id": 0, "name": "N", "skin": "#ffffff", "hair": "#000000", "shirt": "#ff0000",
          "pants": "#0000ff", "shoes": "#222222", "outline": 1.5}]})",
       ".outline is not a number within 0..1"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one line covers this parse alone.
    testing::LogCapture log;
    EXPECT_FALSE(ParseClimberLooks(c.text, "looks.json")) << c.says;
    ASSERT_EQ(log.lines.size(), 1u) << c.says;
    EXPECT_NE(log.lines[0].find("climber looks looks.json"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
  }
  const std::vector<ClimberLook> fallback = FallbackClimberLooks();
  ASSERT_EQ(fallback.size(), 10u);
  EXPECT_FALSE(fallback[0].shirt == fallback[5].shirt);
}

// The distance from p to a part's collider in the bind pose.
float DistanceToCollider(const RagdollBody& b, Vec3 p) {
  // Turns the offset back by the body's angle about z to get the point in the collider's own axes.
  // For a body at 90 degrees, an offset of (0, 1, 0) becomes (1, 0, 0).
  const float a = -b.angle * kDegToRad;
  const Vec3 d = p - b.position;
  const Vec3 local{std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y, d.z};
  const RagdollCollider& c = b.collider;
  switch (c.kind) {
    case RagdollCollider::Kind::Box: {
      // How far the point lies outside the box on each axis, with 0 where it is within the half
      // extent. A point inside therefore has distance 0, and one at 0.3 along x with a half extent
      // of 0.1 has distance 0.2.
      const Vec3 out{std::max(0.0f, std::fabs(local.x) - c.halfExtents.x),
                     std::max(0.0f, std::fabs(local.y) - c.halfExtents.y),
                     std::max(0.0f, std::fabs(local.z) - c.halfExtents.z)};
      return Length(out);
    }
    case RagdollCollider::Kind::Capsule: {
      // Half the straight part of the capsule, whose height includes both round ends: height 1 and
      // radius 0.2 give 0.3. The height must be at least twice the radius, because std::clamp
      // needs its lower bound not to exceed the upper.
      const float half = c.height * 0.5f - c.radius;
      const Vec3 axis{0, std::clamp(local.y, -half, half), 0};
      return std::max(0.0f, Length(local - axis) - c.radius);
    }
    case RagdollCollider::Kind::Sphere:
      return std::max(0.0f, Length(local) - c.radius);
  }
  // Reached only if kind holds none of the three values above.
  return 0;
}

// Every vertex moves with bones that exist, by weights that add up, and stays near the body it
// follows: a skin that strays from its collider shows the climber where it is not.
TEST(ClimberLooks, EachMeshIsSoundlySkinnedOverTheRagdoll) {
  for (const ClimberLook& look : Looks()) {
    const gfx::Mesh mesh = BuildClimberLookMesh(testing::GameRagdoll(), look);
    SCOPED_TRACE(look.name);
    ASSERT_GT(mesh.vertices.size(), 1000u);
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.boneWeights.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.bindposes.size(), static_cast<std::size_t>(kBodyPartCount));
    // Checked before the vertices are examined, so that no triangle refers past the end of the
    // vertex array.
    for (std::uint32_t index : mesh.AllTriangles()) ASSERT_LT(index, mesh.vertices.size());
    float worst = 0;
    std::string worstPart;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const gfx::BoneWeight& w = mesh.boneWeights[i];
      float sum = 0;
      int main = 0;
      for (int k = 0; k < 4; ++k) {
        ASSERT_GE(w.weight[k], 0);
        // A slot with zero weight has no effect on the vertex, so its bone number is not checked.
        if (w.weight[k] > 0) {
          ASSERT_LT(w.bone[k], kBodyPartCount);
        }
        sum += w.weight[k];
        // Keeps the slot with the largest weight, and the earlier one on a tie: weights 0.4, 0.6,
        // 0, 0 select slot 1. The distance below is measured to that bone's body only, even where
        // a vertex blends several.
        if (w.weight[k] > w.weight[main]) main = k;
      }
      ASSERT_NEAR(sum, 1, 1e-5f) << "vertex " << i;
      ASSERT_NEAR(Length(mesh.normals[i]), 1, 1e-3f) << "vertex " << i;
      const RagdollBody& body = *testing::GameRagdoll().Body(static_cast<BodyPart>(w.bone[main]));
      // Both sides are in the bind pose here: the mesh vertices are not yet skinned and the body
      // has its place from the ragdoll definition.
      const float d = DistanceToCollider(body, mesh.vertices[i]);
      if (d > worst) worst = d, worstPart = body.name;
    }
    EXPECT_LT(worst, 0.2f) << "a vertex of " << worstPart << " strays from its collider";
    // Within the ragdoll's own extent: 1.75 tall, feet and hands inside 0.85 across.
    EXPECT_GT(mesh.GetBounds().min.y, -0.01f);
    EXPECT_LT(mesh.GetBounds().max.y, 1.85f);
    // The larger reach to either side of x = 0 must stay under 0.45, so the mesh spans less than
    // 0.9 in all, a little more than the ragdoll's 0.85.
    EXPECT_LT(std::max(-mesh.GetBounds().min.x, mesh.GetBounds().max.x), 0.45f);
  }
}

// Posed by the parts' transforms, the skin goes where the bodies are: the hands up at the hold.
TEST(ClimberLooks, TheSkinFollowsThePartsIntoTheStartPose) {
  const gfx::Mesh mesh = BuildClimberLookMesh(testing::GameRagdoll(), Looks()[0]);
  const std::vector<RagdollPose> pose = StartPose(testing::GameRagdoll(), {2, 3, 0});
  // The skin matrices are indexed by bone number, which is the BodyPart value, while the pose
  // follows the order of the ragdoll's bodies. The loop below has to translate between the two.
  const std::vector<gfx::Mat4> skin = SkinMatricesFor(mesh, PartMatrices(testing::GameRagdoll(), pose));
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const gfx::BoneWeight& w = mesh.boneWeights[i];
    // Only vertices bound wholly to the left hand or right foot through their first slot are
    // tested. They move rigidly with one part, so a single matrix places them exactly; blended
    // vertices would need a weighted sum.
    if (w.weight[0] != 1 ||
        (w.bone[0] != static_cast<int>(BodyPart::LHand) && w.bone[0] != static_cast<int>(BodyPart::RFoot)))
      continue;
    const BodyPart part = static_cast<BodyPart>(w.bone[0]);
    // Finds the body's position in the list by its part. The search has no end check, so the
    // ragdoll must contain both parts tested here.
    std::size_t b = 0;
    while (testing::GameRagdoll().bodies[b].part != part) ++b;
    EXPECT_LT(Length(skin[w.bone[0]].TransformPoint(mesh.vertices[i]) - pose[b].position), 0.15f) << "vertex " << i;
  }
}

TEST(ClimberLooks, DressingTakesTheClimbersMeshAndMaterial) {
  // Nothing is drawn in this test, so the shader argument is left empty; the render test below
  // passes the real one.
  const ClimberSkins skins = BuildClimberSkins(testing::GameRagdoll(), Looks(), {});
  ASSERT_EQ(skins.skinMeshs.size(), 10u);
  ASSERT_EQ(skins.skinMats.size(), 10u);
  SkinnedMeshRenderer skin;
  DressClimber(skin, skins, 4);
  EXPECT_EQ(skin.sharedMesh, skins.skinMeshs[4]);
  EXPECT_EQ(skin.material, skins.skinMats[4]);
  // The dark looks (and only they) carry an outline that lifts them off a dark chimney.
  for (int id = 0; id < kClimberCount; ++id)
    EXPECT_EQ(skins.skinMats[id]->GetFloat(kOutlineStrength) > 0, id == 4 || id == 6 || id == 7) << id;
  testing::LogCapture log;
  // Valid ids run from 0 to 9, so 10 is the first one past the end. The capture starts after the
  // successful dressing, which leaves this call as the source of the one expected line.
  DressClimber(skin, skins, 10);
  EXPECT_EQ(skin.sharedMesh, skins.skinMeshs[4]) << "a climber without a look keeps the body it has";
  EXPECT_EQ(log.lines.size(), 1u);
}

class ClimberLookRenderTest : public testing::GfxTest {};

// Each look draws a climber, not an empty frame; CRUX_LOOK_SHEET=file.png writes all ten.
TEST_F(ClimberLookRenderTest, EveryLookLeavesInkOnTheRock) {
  const ClimberSkins skins = BuildClimberSkins(testing::GameRagdoll(), Looks(), g().FindShader("lit"));
  const gfx::Color sky{0.55f, 0.68f, 0.85f, 1};
  for (int id = 0; id < kClimberCount; ++id) {
    // The rock is left out and the background is one flat colour, so a pixel that differs from it
    // belongs to the climber.
    const std::optional<gfx::Image> plain =
        RenderClimberLook(g(), testing::GameRagdoll(), *skins.skinMeshs[id], *skins.skinMats[id], {.rock = false, .background = sky});
    ASSERT_TRUE(plain);
    int ink = 0;
    for (int y = 0; y < plain->height; ++y)
      for (int x = 0; x < plain->width; ++x) {
        const std::uint8_t* p = plain->Pixel(x, y);
        // 140, 173 and 217 are the sky colour in 8 bits, for example 0.55 * 255 = 140.25, and must
        // change along with it. The three differences are summed before the comparison, which then
        // adds 1 or 0: a pixel of (150, 180, 220) gives 10 + 7 + 3 = 20 and still counts as sky.
        ink += std::abs(p[0] - 140) + std::abs(p[1] - 173) + std::abs(p[2] - 217) > 24;
      }
    const float share = static_cast<float>(ink) / static_cast<float>(plain->width * plain->height);
    // The lower bound catches a climber that is missing or nearly so, the upper one a climber that
    // fills too much of the frame.
    EXPECT_GT(share, 0.05f) << Looks()[id].name;
    EXPECT_LT(share, 0.4f) << Looks()[id].name;
  }
  const std::optional<gfx::Image> sheet = RenderClimberSheet(g(), testing::GameRagdoll(), skins);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width, 5 * 240);
  // Without the variable getenv returns null and no files are written, so an ordinary run only
  // checks the renders in memory.
  if (const char* path = std::getenv("CRUX_LOOK_SHEET")) {
    EXPECT_TRUE(engine::gfx::SavePng(path, *sheet));
    for (int id = 0; id < kClimberCount; ++id) {
      const std::optional<gfx::Image> big =
          RenderClimberLook(g(), testing::GameRagdoll(), *skins.skinMeshs[id], *skins.skinMats[id], {.width = 400, .height = 600});
      // The climber's name is appended to the whole path, so sheet.png gives sheet.png.Jake.png.
      // Testing big first keeps a failed render from being dereferenced.
      EXPECT_TRUE(big && engine::gfx::SavePng(std::string(path) + "." + Looks()[id].name + ".png", *big));
    }
  }
}

}  // namespace
}  // namespace crux
