#pragma once
// A hint card over the climb fades in and out rather than popping, and is switched off once
// faded so it costs nothing in the frame; its alpha freezes with the climb under a panel.

namespace crux {

class GameObject;

// Moves the card's alpha one frame of `dt` toward shown (1) or gone (0), taking `fadeSeconds`
// for the whole way, and switches the card on or off to match. Returns the new alpha.
float FadeHintCard(GameObject* card, float alpha, bool wanted, float dt, float fadeSeconds);
// Puts the card at `alpha` at once.
void SetHintCardAlpha(GameObject* card, float alpha);

}  // namespace crux
