#pragma once
// A rock as content: content/rocks/rock<id>.json holds the climbable face as 2D outlines in the
// x-y plane (x right, y up, the start near the origin), the water pools, the decorations, the
// colours and the background layers. The files are written by content/rocks/make_rocks.py.
//
// A file is checked whole when read; anything wrong gives one line naming the file and the
// fault, and no rock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GfxMath.h"
#include "platform/PhysicsTypes.h"
#include "progress/RocksXML.h"

namespace crux {

// One file for each rock of the progress record.
inline constexpr int kRockFileCount = static_cast<int>(kRocksCount);

enum class PieceKind { Ground, Ledge, Hold, Slab, Crack, Overhang, Basin, Summit };

struct RockPiece {
  PieceKind kind = PieceKind::Ledge;
  std::vector<OutlinePoint> points;  // counter-clockwise, a simple polygon

  float Top() const;
  float Bottom() const;
  float Left() const;
  float Right() const;
};

// A box of water standing on y, centred on x.
struct WaterVolume {
  float x = 0, y = 0, width = 1, height = 0.5f;
};

enum class DecorationKind { Tuft, Pine, Stone, Flag };

struct Decoration {
  DecorationKind kind = DecorationKind::Tuft;
  float x = 0, y = 0, scale = 1;
};

struct RockPalette {
  gfx::Color rock, rockDark, crevice;  // the holds: sunlit, shaded, the deep edges
  gfx::Color face, faceDark;           // the wall behind the holds
  gfx::Color moss, snow;
  float snowLine = 1000;  // pieces whose top is above this carry snow
  std::uint32_t grainSeed = 1;
  float grainScale = 0.5f;  // grain repeats per metre
  float strata = 1;         // strength of the bands across the holds, 0 for none
  float faceWidth = 5.2f;   // width of the wall behind the line
  // The wall's blocks, width over height: below 1 they stand as columns (basalt); 0 leaves them
  // to the strata, laid in courses where the rock is bedded.
  float blockShape = 0;
};

struct SkyColours {
  gfx::Color top, horizon;
};

enum class BackgroundKind { Mountains, Hills, Mesas, Forest, Sea, SnowPeaks, Clouds };

struct BackgroundLayer {
  BackgroundKind kind = BackgroundKind::Mountains;
  gfx::Color color;
  float z = 60;         // depth behind the rock
  float follow = 0.05f;  // how much of the camera's climb the layer shows: far layers little
  float base = -3;      // height of the layer's foot below the camera's centre at the start
  float amplitude = 2;  // height of its skyline
  float speed = 0;      // sideways drift, metres per second (clouds)
  std::uint32_t seed = 1;
};

struct RockDef {
  int id = 0;
  std::string name;
  float height = 0;        // the cup's height above the start
  float spacing = 1.2f;    // the route's mean vertical step, as it was generated
  OutlinePoint start{};    // where the climber's feet start
  OutlinePoint cup{};      // where the cup stands
  RockPalette palette;
  SkyColours sky;
  std::vector<BackgroundLayer> background;
  std::vector<RockPiece> pieces;
  std::vector<WaterVolume> water;
  std::vector<Decoration> decorations;
};

struct RockLoad {
  std::optional<RockDef> rock;
  std::string error;  // empty when the rock is sound
  explicit operator bool() const { return rock.has_value(); }
};

// Reads and checks a rock from its text; `source` names it in the error.
RockLoad ParseRock(std::string_view json, std::string_view source);
// content/rocks/rock<id>.json
std::string RockPath(int rockId);
// Reads the rock's file; on any fault one log line and no rock.
RockLoad LoadRock(int rockId);

std::string_view PieceKindName(PieceKind kind);

// The same rock `dy` higher (lower when negative): every piece, pool and decoration, the start,
// the cup and the snow line move together.
void ShiftRock(RockDef& rock, float dy);

}  // namespace crux
