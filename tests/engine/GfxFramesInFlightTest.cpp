#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/host/WindowHost.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;

// Resident set in bytes, from the kernel's own count.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// On the offscreen driver the swap never waits, and a software rasterizer draws slower than the
// frames are handed to it: unless the host bounds the frames in flight, every frame queued
// behind the others keeps its memory and the game grows by megabytes a second.
TEST(GfxFramesInFlightTest, ResidentSetStaysFlatOverManyFrames) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory resident in its quarantine (up to 256 MB): the resident set "
                  "would measure that, not the frames in flight";
#endif
  auto host = engine::WindowHost::Create({.width = 270, .height = 480, .resizable = false, .vsync = false});
  if (!host) GTEST_SKIP() << "no window with an OpenGL ES 3.0 context";
  host->SetFrameTime(1.0f / 30);  // no pacing sleeps: frames go as fast as they can be queued
  host->engine().scenes().Register("t", [&](Scene& s) {
    GameObject& cam = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, 0, -10}});
    cam.AddComponent<Camera>().orthographicSize = 8;
    ShaderId unlit = host->graphics().FindShader("unlit");
    // Layers of see-through full-screen quads: slow to rasterize, quick to hand over.
    for (int i = 0; i < 8; ++i) {
      auto mesh = std::make_shared<Mesh>();
      mesh->vertices = {{-8, -8, 0}, {8, -8, 0}, {8, 8, 0}, {-8, 8, 0}};
      mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      mesh->colors.assign(4, Color{1, 1, 1, 1});
      mesh->SetTriangles({0, 2, 1, 0, 3, 2});
      auto material = std::make_shared<Material>(unlit);
      material->set_color({0.1f * static_cast<float>(i % 10), 0.5f, 0.2f, 0.1f});
      material->MakeTransparent();
      GameObject& quad = s.CreateObject(ObjectDef{.name = "Quad", .position = {0, 0, static_cast<float>(i) * 0.01f}});
      quad.AddComponent<MeshFilter>().sharedMesh = mesh;
      quad.AddComponent<MeshRenderer>().SetMaterial(material);
    }
  });
  host->engine().scenes().LoadScene("t");

  // The first frames make the driver's caches and buffers: the set is measured after them.
  for (int i = 0; i < 60; ++i) host->RunFrame();
  const long settled = ResidentBytes();
  for (int i = 0; i < 200; ++i) host->RunFrame();
  const long grown = ResidentBytes() - settled;
  EXPECT_LT(grown, 24L << 20) << "the resident set grew by " << (grown >> 20) << " MB over 200 frames";
}

}  // namespace
}  // namespace crux::testing
