#pragma once
// One offscreen GL ES 3.0 context shared by the graphics tests of a program, and small scene
// builders. Tests skip, saying why, when no context can be made.

#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/GlGraphics.h"
#include "engine/gfx/Window.h"
#include "platform/Graphics.h"

namespace crux::testing {

class GfxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!window()) {
      window() = engine::gfx::Window::Create({.width = 64, .height = 64, .resizable = false, .vsync = false});
      if (window()) graphics() = std::make_unique<engine::gfx::GlGraphics>(window().get());
    }
  }
  void SetUp() override {
    if (!graphics()) GTEST_SKIP() << "no OpenGL ES 3.0 context (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
    // Another test of the same program may have opened and closed a window of its own since.
    window()->MakeCurrent();
  }

  static std::unique_ptr<engine::gfx::Window>& window() {
    static std::unique_ptr<engine::gfx::Window> w;
    return w;
  }
  static std::unique_ptr<engine::gfx::GlGraphics>& graphics() {
    static std::unique_ptr<engine::gfx::GlGraphics> g;
    return g;
  }
  gfx::Graphics& g() { return *graphics(); }

  // A camera at z = -10 looking along +z, seeing `height` world units top to bottom.
  static gfx::CameraView Ortho(float height, gfx::Color clear = {0, 0, 0, 1}) {
    gfx::CameraView v;
    v.orthographic = true;
    v.orthographicSize = height * 0.5f;
    v.worldToCamera = gfx::CameraView::FromTransform({0, 0, -10}, {});
    v.clearColor = clear;
    return v;
  }

  // An axis-aligned rectangle in the z = `z` plane, front face towards -z.
  static std::shared_ptr<gfx::Mesh> Rect(float x0, float y0, float x1, float y1, float z = 0, gfx::Color c = {}) {
    auto m = std::make_shared<gfx::Mesh>();
    m->vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->colors.assign(4, c);
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
  }

  static const std::uint8_t* At(const gfx::Image& image, int x, int y) { return image.Pixel(x, y); }
};

// Colour channels equal within a rounding step or two.
inline ::testing::AssertionResult PixelIs(const gfx::Image& image, int x, int y, int r, int g, int b,
                                          int tolerance = 2) {
  const std::uint8_t* p = image.Pixel(x, y);
  if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                                       << int(p[2]) << ", expected " << r << "," << g << "," << b;
}

}  // namespace crux::testing
