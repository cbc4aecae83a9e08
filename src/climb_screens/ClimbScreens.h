#pragma once
// The climb screens built into a climb scene: the panels over the HUD's canvas, the share camera
// with its caption, the animations and sounds, all wired into one UI on the main camera object,
// and the HUD's pause and give-up buttons bound to it.

namespace crux {

class Scene;
class GameObject;
class UI;
class PlayerController;
class XML;
struct ClimbHud;
struct ClimbSounds;
class AudioSource;

struct ClimbScreensDef {
  GameObject* camera = nullptr;  // the main camera object; none: a new object carries the UI
  const ClimbHud* hud = nullptr;
  XML* xml = nullptr;
  // The climb's sounds, decoded once for the whole scene; none: the screens read their own.
  const ClimbSounds* sounds = nullptr;
  // Pixel size of the share picture.
  int shareSize = 720;
};

struct ClimbScreens {
  UI* ui = nullptr;
  GameObject* root = nullptr;  // the panels' parent on the canvas
};

// Builds the screens; the climber is wired afterwards (ConnectClimber), once it exists.
ClimbScreens BuildClimbScreens(Scene& scene, const ClimbScreensDef& def);
void ConnectClimber(const ClimbScreens& screens, PlayerController& player);
// The screens' clips (the click, the win, the loss, ...) from the climb's sounds.
void GiveScreenSounds(UI& screen, const ClimbSounds& sounds);

}  // namespace crux
