#pragma once
// The climb screens without screens: OpenEnd freezes the climb (time scale 0) and writes down the
// outcome with the run's height, time and earned coins, scored as the end screen scores them. It
// leaves the progress record alone: headless runs report, they do not pay out.

#include <memory>
#include <string>
#include <vector>

#include "climber/ClimbUI.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;
class XML;
class Loader;

struct ClimbResult {
  std::string status;
  float height = 0;    // the rock's height on a win, the run's best height otherwise
  float playTime = 0;  // seconds
  int coins = 0;
  bool firstTime = false;  // a win on a rock never won before
};

// "Win 26.20m 01:15.50 139 coins", as a headless run prints it.
std::string FormatClimbResult(const ClimbResult& result);

class HeadlessClimbUI final : public ClimbUI {
 public:
  Ref<PlayerController> player;
  Ref<XML> xml;
  // Height at which the run was last resumed; 0 until then.
  float resumedHeight = 0;
  // One entry per OpenEnd, in order (a resumed run can end again).
  std::vector<ClimbResult> results;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<HeadlessClimbUI>(*this); }
  void VisitRefs(RefVisitor& v) override;

  void OpenEnd(const std::string& status) override;
  // What a watched resume video does: heal the climber in full, note the height, release time.
  void ResumeAfterHeal();

  bool ended() const { return !results.empty(); }

 protected:
  void Awake() override;

 private:
  Ref<Loader> loader_;
};

}  // namespace crux
