/*
 * Steps a card's alpha linearly and keeps no state: the caller stores the result and passes it
 * back next frame.
 */
#include "climb_screens/HintCard.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/UIRectTransform.h"

namespace crux {

void SetHintCardAlpha(GameObject* card, float alpha) {
  if (card)
    if (auto* rect = card->GetComponent<ui::RectTransform>()) rect->alpha = alpha;
}

float FadeHintCard(GameObject* card, float alpha, bool wanted, float dt, float fadeSeconds) {
  // A fade time of zero goes the whole way at once; 0.05 s of 0.25 moves 0.2.
  const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
  const float a = wanted ? std::min(1.0f, alpha + step) : std::max(0.0f, alpha - step);
  // Without a card the alpha still advances.
  if (!card) return a;
  if (a > 0 && !card->activeSelf()) card->SetActive(true);
  SetHintCardAlpha(card, a);
  if (a <= 0 && card->activeSelf()) card->SetActive(false);
  return a;
}

}  // namespace crux
