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

enum class DecorationKind { Tuft, Pine, Stone, Flag, Bolt };

struct Decoration {
  DecorationKind kind = DecorationKind::Tuft;
  float x = 0, y = 0, scale = 1;
};

struct RockPalette {
  gfx::Color rock, rockDark, crevice;  // the holds: sunlit, shaded, the deep edges
  gfx::Color face, faceDark;           // the wall behind the holds
  gfx::Color moss, snow;
  float snowLine = 1000;  // pieces whose top is above this carry snow
  // The wall behind them too, in a second picture of its own; without it the snow lies on the
  // pieces only, and the climb keeps a picture less in memory.
  bool wallSnow = true;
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

// A stretch of the route and what kind of place it is, for painting it so: a slab polished, a
// roof's underside in shadow, close holds chalked, a wide gap dark in its depth. `Open` marks a
// stretch where the chimney's far side is broken open onto the sky, whatever the section.
enum class SectionKind { Chimney, DogLeg, Roof, Slab, Gap, Close, Rest, Open };

struct RouteSection {
  SectionKind kind = SectionKind::Chimney;
  float from = 0, to = 0;
  int side = 0;  // a roof's open side, a resting ledge's wall: -1 left, 1 right
};

// A stratum of other stone across the rock, from one height to another: the holds are cut from
// it there, and the wall takes on its shade.
struct StoneBand {
  float from = 0, to = 0;
  gfx::Color rock, rockDark;
};

// The light and the sky at one height of the climb; between stops they blend.
struct LightStop {
  float y = 0;
  gfx::Color tint{1, 1, 1, 1};  // over the rock's own colours
  gfx::Color top, horizon;      // the sky seen from here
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
  // The look of the places along the climb; none of it touches the shapes the climber meets.
  std::vector<RouteSection> sections;
  std::vector<StoneBand> bands;
  std::vector<LightStop> light;
};

struct RockLoad {
  std::optional<RockDef> rock;
  std::string error;  // empty when the rock is sound
  // Faults in the fields that only colour the climb: each such field is left out, the climb kept.
  std::vector<std::string> warnings;
  explicit operator bool() const { return rock.has_value(); }
};

// Reads and checks a rock from its text; `source` names it in the error.
RockLoad ParseRock(std::string_view json, std::string_view source);
// content/rocks/rock<id>.json
std::string RockPath(int rockId);
// Reads the rock's file; on any fault one log line and no rock. A broken look field (`sections`,
// `bands`, `light`) is one log line and is left out: the climb stays as it is.
RockLoad LoadRock(int rockId);

std::string_view PieceKindName(PieceKind kind);

// The same rock `dy` higher (lower when negative): every piece, pool and decoration, the start,
// the cup, the snow line and the looks' heights move together.
void ShiftRock(RockDef& rock, float dy);

}  // namespace crux
