// The screen filters on a camera: headless, and drawing for real on an offscreen GL ES context
// (skipped, saying why, where none can be made).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "effects/ScreenFilters.h"
#include "engine/GfxFixture.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace crux {
namespace {

// The filters' clocks start at 1, so after n frames the tests expect 1 + n × kFrame.
constexpr float kFrame = 1.0f / 30.0f;

// The shared values are static and outlive any host, so each test has to start from the defaults
// and leave them behind.
void ResetShared() {
  ArcadeFilterParams::ResetShared();
  VintageFilterParams::ResetShared();
}

TEST(ScreenFilters, SwitchOffAtCreationWhereNothingRendersButStillPublish) {
  ResetShared();
  engine::HeadlessHost host;
  Filter_Vintage* filter = nullptr;
  host.engine().scenes().Register("t", [&](Scene& s) {
    filter = &s.CreateObject("Camera").AddComponent<Filter_Vintage>();
    filter->Distortion = 2.0f;
  });
  host.engine().scenes().LoadScene("t");
  host.RunFrames(2);
  // No render system was added to this host, and that is what switches the filter off. Its
  // Distortion of 2 must have reached the shared value all the same.
  EXPECT_FALSE(filter->enabled());
  EXPECT_EQ(VintageFilterParams::ChangeDistortion, 2.0f);
  ResetShared();
}

class ScreenFiltersGl : public testing::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // A skip in the base only marks the test; this body would run on without a context. TearDown
    // still follows a skipped SetUp, which is why it checks host and target before using them.
    if (IsSkipped()) return;
    ResetShared();
    host = std::make_unique<engine::HeadlessHost>();
    host->engine().AddSystem<engine::gfx::RenderSystem>(g(), nullptr);
    target = g().CreateRenderTexture({.width = 64, .height = 48});
  }
  // The order matters: the scene's objects go while the engine is still whole, then the host with
  // the render system that draws through g(), and the texture last, once no camera targets it.
  void TearDown() override {
    if (host) host->engine().scenes().UnloadAll();
    host.reset();
    if (target) g().DestroyRenderTexture(target);
    ResetShared();
  }
  // Exactly one frame has run on return, so the filters' clocks already stand at 1 + kFrame and
  // the pointers set inside build can be used.
  void Start(std::function<void(Scene&)> build) {
    host->engine().scenes().Register("t", std::move(build));
    host->engine().scenes().LoadScene("t");
    host->RunFrame(kFrame);
  }
  // A camera that sees nothing but its white background.
  GameObject& AddCamera(Scene& s) {
    GameObject& o = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, 0, -10}});
    Camera& c = o.AddComponent<Camera>();
    c.backgroundColor = {1, 1, 1, 1};
    // Drawing into the texture is what lets Picture read the filtered result back.
    c.targetTexture = target;
    return o;
  }
  gfx::Image Picture() { return *g().ReadPixels({target}); }

  std::unique_ptr<engine::HeadlessHost> host;
  gfx::RenderTextureId target;
};

TEST_F(ScreenFiltersGl, VintageWarmsTheMiddleAndDarkensTheCorners) {
  Filter_Vintage* filter = nullptr;
  Start([&](Scene& s) {
    filter = &AddCamera(s).AddComponent<Filter_Vintage>();
    filter->SCShader = g().FindShader("filter_vintage");
  });
  ASSERT_TRUE(filter->SCShader);
  ASSERT_TRUE(filter->enabled());
  const gfx::Image image = Picture();
  // The centre of the 64 x 48 target. The camera's picture is plain white, with red, green and
  // blue equal, so any difference between channels or between places comes from the filter.
  const std::uint8_t* middle = At(image, 32, 24);
  const std::uint8_t* corner = At(image, 1, 1);
  EXPECT_GT(middle[0], 230);
  EXPECT_GT(middle[0], middle[2]) << "warm";
  EXPECT_LT(corner[0] + 40, middle[0]) << "vignette";
  const gfx::Material* m = filter->builtMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->GetFloat("_TimeX"), 1.0f + kFrame);
  EXPECT_EQ(m->GetFloat("_Distortion"), 1.0f);
}

TEST_F(ScreenFiltersGl, ArcadeFeedsItsValuesAndTheFrameSizeEveryFrame) {
  Filter_Arcade* filter = nullptr;
  Start([&](Scene& s) {
    filter = &AddCamera(s).AddComponent<Filter_Arcade>();
    filter->SCShader = g().FindShader("filter_arcade");
  });
  // The second frame, after the one in Start: the clock reads 1 + 2/30.
  host->RunFrame(kFrame);
  const gfx::Material* m = filter->builtMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->GetFloat("_TimeX"), 1.0f + 2 * kFrame);
  EXPECT_EQ(m->GetFloat("_Value"), 1.0f);
  EXPECT_EQ(m->GetFloat("_Value2"), 0.5f);
  EXPECT_EQ(m->GetFloat("_Value3"), 1.0f);
  EXPECT_EQ(m->GetFloat("_Value4"), 1.0f);
  const gfx::Vec4 resolution = m->GetVector("_ScreenResolution");
  EXPECT_EQ(resolution.x, 64.0f);
  EXPECT_EQ(resolution.y, 48.0f);
  EXPECT_EQ(resolution.z, 0.0f);
  EXPECT_EQ(resolution.w, 0.0f);

  ArcadeFilterParams::ChangeValue3 = 2.0f;
  // The same material pointer is read before and after this frame: a new shared value updates the
  // material in place and also overwrites the filter's own field.
  host->RunFrame(kFrame);
  EXPECT_EQ(filter->Contrast, 2.0f);
  EXPECT_EQ(m->GetFloat("_Value3"), 2.0f);
}

TEST_F(ScreenFiltersGl, SharedDistortionReachesEveryFilterOnTheNextFrame) {
  Filter_Vintage *a = nullptr, *b = nullptr;
  Start([&](Scene& s) {
    GameObject& camera = AddCamera(s);
    a = &camera.AddComponent<Filter_Vintage>();
    b = &camera.AddComponent<Filter_Vintage>();
    a->SCShader = b->SCShader = g().FindShader("filter_vintage");
  });
  VintageFilterParams::ChangeDistortion = 3.0f;
  a->Distortion = 7.0f;  // its own write does not survive the next frame
  host->RunFrame(kFrame);
  for (Filter_Vintage* f : {a, b}) {
    EXPECT_EQ(f->Distortion, 3.0f);
    ASSERT_NE(f->builtMaterial(), nullptr);
    EXPECT_EQ(f->builtMaterial()->GetFloat("_Distortion"), 3.0f);
  }
  // Filters of one type on one camera share values and shader, but each builds its own material.
  EXPECT_NE(a->builtMaterial(), b->builtMaterial());
}

TEST_F(ScreenFiltersGl, WithoutAShaderThePicturePassesUnchanged) {
  Filter_Arcade* filter = nullptr;
  Start([&](Scene& s) { filter = &AddCamera(s).AddComponent<Filter_Arcade>(); });
  ASSERT_TRUE(filter->enabled());
  const gfx::Image image = Picture();
  // Steps of 7 and 9 test 56 points spread over the picture, the left, top and right edges
  // included (x runs 0, 9, ... 63).
  for (int y = 0; y < 48; y += 7) {
    for (int x = 0; x < 64; x += 9) EXPECT_TRUE(testing::PixelIs(image, x, y, 255, 255, 255));
  }
  EXPECT_EQ(filter->builtMaterial(), nullptr);
  // A frame has run, yet the clock still stands at its starting value: without a shader there is
  // no material to feed and time is not advanced.
  EXPECT_EQ(filter->TimeX, 1.0f);
}

TEST_F(ScreenFiltersGl, SwitchingOffDropsTheMaterialAndSwitchingOnBuildsAnother) {
  Filter_Vintage* filter = nullptr;
  Start([&](Scene& s) {
    filter = &AddCamera(s).AddComponent<Filter_Vintage>();
    filter->SCShader = g().FindShader("filter_vintage");
  });
  ASSERT_NE(filter->builtMaterial(), nullptr);
  filter->SetEnabled(false);
  // The material goes at the switch itself, before another frame runs.
  EXPECT_EQ(filter->builtMaterial(), nullptr);
  host->RunFrame(kFrame);
  EXPECT_EQ(filter->builtMaterial(), nullptr);
  EXPECT_FLOAT_EQ(filter->TimeX, 1.0f + kFrame) << "no time passes for a filter that is off";
  filter->SetEnabled(true);
  host->RunFrame(kFrame);
  ASSERT_NE(filter->builtMaterial(), nullptr);
  // Three frames have run but only two with the filter on, so the new material continues from the
  // kept clock: 1 + 2/30, neither restarted nor jumped ahead.
  EXPECT_FLOAT_EQ(filter->builtMaterial()->GetFloat("_TimeX"), 1.0f + 2 * kFrame);
  EXPECT_EQ(filter->builtMaterial()->GetFloat("_Distortion"), 1.0f);
}

}  // namespace
}  // namespace crux
