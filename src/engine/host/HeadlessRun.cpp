/*
 * Puts a headless host and the standard game systems behind the platform's HeadlessRun interface,
 * so callers need no engine headers. Audio runs without a device.
 */
#include "platform/HeadlessRun.h"

#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"

namespace crux {

namespace {

class EngineHeadlessRun final : public HeadlessRun {
 public:
  explicit EngineHeadlessRun(const HeadlessRunDef& def) {
    // Set before any frame runs; zero or less makes the host follow the target frame rate.
    host_.SetFrameTime(def.frameTime);
    engine::InstallGameSystems(host_.engine(), {.audioDevice = false,
                                                .screenWidth = def.screenWidth,
                                                .screenHeight = def.screenHeight});
  }
  Engine& engine() override { return host_.engine(); }
  void RunFrame() override { host_.RunFrame(); }

 private:
  engine::HeadlessHost host_;
};

}  // namespace

std::unique_ptr<HeadlessRun> StartHeadlessRun(const HeadlessRunDef& def) {
  return std::make_unique<EngineHeadlessRun>(def);
}

}  // namespace crux
