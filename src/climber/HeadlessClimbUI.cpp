/*
 * Ends a run by stopping time and appending a ClimbResult scored from the climber, the rock record
 * and the last resume height. Awake looks up the loader that tells OpenEnd which rock was climbed.
 * ResumeAfterHeal starts time again and moves the height from which later coins are counted.
 */
#include "climber/HeadlessClimbUI.h"

#include "climber/ClimbEvents.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "common/NumberText.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progress/XML.h"

namespace crux {

std::string FormatClimbResult(const ClimbResult& r) {
  return r.status + " " + FormatHeight(r.height) + " " + FormatRunTime(r.playTime) + " " + std::to_string(r.coins) +
         " coins";
}

void HeadlessClimbUI::Awake() {
  if (GameObject* carrier = engine().FindWithTag(kLoaderTag)) loader_ = carrier->GetComponent<Loader>();
}

void HeadlessClimbUI::OpenEnd(const std::string& status) {
  // Comes before the climber check, so time stops even when only the status can be recorded.
  engine().time().SetTimeScale(0);
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Outcome, .status = status});
  PlayerController* p = player.Get();
  if (!p) {
    log::Warning("HeadlessClimbUI: the run ended with \"" + status + "\" but no climber is wired");
    results.push_back({.status = status});
    return;
  }
  ClimbResult r{.status = status, .playTime = p->GetPlayTime()};
  if (status == kOutcomeWin) {
    const Rocks* rock = nullptr;
    // Without a loader the first rock is assumed; an id outside the list falls back to the
    // climber's own rockHeight below.
    const int rockID = loader_ ? loader_->rockID : 0;
    if (XML* x = xml.Get(); x && rockID >= 0 && static_cast<std::size_t>(rockID) < x->rocksxml.rocks.size())
      rock = &x->rocksxml.rocks[static_cast<std::size_t>(rockID)];
    r.height = rock ? rock->rockHeight : p->rockHeight;
    // A record equal to the rock's height means it was won before. A first win at 26.2 m, never
    // resumed, earns 100 + 39 = 139 coins.
    r.firstTime = rock ? rock->rockHeight != rock->recordHeight : true;
    r.coins = PlayerController::CalculateCoins(true, r.firstTime, r.height, resumedHeight);
  } else if (status == kOutcomeDie || status == kOutcomeLose) {
    r.height = p->GetMaxHeight();
    // Only height above the last resume pays: best 30 m after resuming at 10 m gives 20 * 1.5 = 30
    // coins.
    r.coins = PlayerController::CalculateCoins(false, false, r.height, resumedHeight);
  }
  results.push_back(r);
}

void HeadlessClimbUI::ResumeAfterHeal() {
  if (PlayerController* p = player.Get()) {
    p->HealPlayerNow();
    resumedHeight = p->GetCurrentHeight();
  }
  engine().time().SetTimeScale(1);
}

void HeadlessClimbUI::VisitRefs(RefVisitor& v) { v(player, xml, loader_); }

}  // namespace crux
