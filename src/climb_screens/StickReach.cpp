#include "climb_screens/StickReach.h"

#include <algorithm>
#include <cmath>

#include "climber/Joystick.h"
#include "platform/UICanvas.h"

namespace crux {

int StickReach::TravelUnits(float screenWidth, float screenHeight, float canvasScale, float share) {
  const float shortSide = std::min(screenWidth, screenHeight);
  if (!(shortSide > 0 && canvasScale > 0 && share > 0)) return 1;
  return std::max(1, static_cast<int>(std::lround(shortSide * share / canvasScale)));
}

void StickReach::Fit() {
  Joystick* joy = joystick.Get();
  if (!joy || joy->held()) return;
  const ui::RectTransform* canvasRect = joy->parentCanvas.Get();
  const ui::Canvas* canvas = canvasRect ? canvasRect->canvas() : nullptr;
  if (!canvas) return;
  const ui::Vec2 screen = canvas->screenSize();
  const int units = TravelUnits(screen.x, screen.y, canvasRect->localScale().x, shortSideShare);
  const float travel = static_cast<float>(units);
  const float rest = std::max(restHeight, travel + knobSize * 0.5f + restMargin);
  // On a landscape screen the climber stands in the middle with room either side: the stick goes
  // to the right, its whole reach still on the screen, and its disc leaves the climber in sight.
  const float halfWidth = screen.x / std::max(1e-6f, canvasRect->localScale().x) * 0.5f;
  const float across = screen.x > screen.y ? std::max(0.0f, halfWidth - (travel + knobSize * 0.5f + restMargin)) : 0;
  if (joy->MovementRange == units && knob && knob->anchoredPosition().y == rest && knob->anchoredPosition().x == across)
    return;
  joy->MovementRange = units;
  if (GamepadStickTarget* pad = gamepad.Get()) pad->movementRange = travel;
  const float disc = 2 * travel + knobSize + 2 * baseMargin;
  if (ui::RectTransform* b = base.Get()) {
    b->SetAnchoredPosition({across, rest});
    b->sizeDelta = {disc, disc};
  }
  if (ui::RectTransform* r = ring.Get()) r->sizeDelta = {2 * travel + knobSize * 0.5f, 2 * travel + knobSize * 0.5f};
  if (ui::RectTransform* k = knob.Get()) k->SetAnchoredPosition({across, rest});
  joy->TakeRestAndRange();
}

}  // namespace crux
