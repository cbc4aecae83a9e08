#pragma once
// How each of the ten climbers looks, read from content/climbers/looks.json: build, skin, hair,
// clothes, headwear and pack. ClimberLookMesh.h turns a look into a skinned body mesh over the
// ragdoll and a material.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GfxMath.h"

namespace crux {

inline constexpr int kClimberCount = 10;

enum class HairStyle { Bald, Buzz, Short, Curly, Mohawk, Bun, Ponytail, Braids, Pigtails, Long };
enum class Headwear { None, Helmet, Cap, BackwardsCap, Headband, Beanie };

struct ClimberLook {
  int id = 0;
  std::string name;
  // Build, 1 being the ragdoll's own proportions: across the shoulders and chest, the waist, the
  // hips, thickness of arms and legs, size of the head. Kept within 0.7..1.4.
  float shoulders = 1, waist = 1, hips = 1, arms = 1, legs = 1, head = 1;
  gfx::Color skin{0.93f, 0.74f, 0.60f, 1};
  gfx::Color hair{0.30f, 0.20f, 0.12f, 1};
  HairStyle hairStyle = HairStyle::Short;
  bool beard = false;
  gfx::Color shirt{0.85f, 0.25f, 0.20f, 1};
  bool longSleeves = false;
  gfx::Color pants{0.22f, 0.28f, 0.45f, 1};
  bool shorts = false;
  gfx::Color socks{0.92f, 0.92f, 0.90f, 1};
  gfx::Color shoes{0.20f, 0.20f, 0.22f, 1};
  gfx::Color soles{0.85f, 0.82f, 0.75f, 1};
  gfx::Color harness{0.95f, 0.75f, 0.15f, 1};
  Headwear headwear = Headwear::None;
  gfx::Color headwearColor{0.95f, 0.80f, 0.15f, 1};
  bool backpack = false;  // without one, a chalk bag hangs at the back of the harness
  gfx::Color packColor{0.25f, 0.45f, 0.30f, 1};
  float rim = 0.8f;  // how strongly the silhouette is lit from behind, 0.1..2
  float outline = 0;  // how strongly a pale edge lifts a dark silhouette off dark rock, 0..1; 0: none
};

std::optional<HairStyle> HairStyleFromName(std::string_view name);
std::optional<Headwear> HeadwearFromName(std::string_view name);

// Reads and checks the ten looks (ids 0..9, each once, returned in id order). On any problem: one
// log line naming the source and the first problems, and nothing.
std::optional<std::vector<ClimberLook>> ParseClimberLooks(std::string_view text, std::string_view source);
// The content's own: the text resource "climbers/looks".
std::optional<std::vector<ClimberLook>> LoadClimberLooks();
// Ten plain looks told apart by their shirts: what the game dresses its climbers in when the
// looks file is broken, so a run still shows a body.
std::vector<ClimberLook> FallbackClimberLooks();

}  // namespace crux
