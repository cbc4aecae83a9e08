/*
 * Reads a rock's JSON file into a RockDef, checking each value as it is taken. LoadRock finds and
 * reads the text, ParseRock parses it, and Read walks the document through small readers that
 * throw Fault with the path of the bad value. A Fault in the climb itself refuses the whole rock,
 * while one in sections, bands or light becomes a warning and drops that field. ParseRock turns
 * what was thrown into an error text, and LoadRock logs it. ShiftRock works on a finished rock and
 * moves its heights together.
 */
#include "rock/RockFile.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

#include "common/Polygon.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {

namespace {

using Json = nlohmann::json;

// A fault in the file: caught at the top and turned into the one error line.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Doubles as the starting value of the extents in RockPiece below, which works because Number
// keeps parsed coordinates within it.
constexpr float kLimit = 1000;  // no coordinate of a climb is anywhere near this

// Returns a reference into the document, so the result is valid only as long as the document
// lives. `where` is the path so far, such as "pieces[3]", and serves only the messages.
const Json& Field(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object()) throw Fault(where + " is not an object");
  auto it = object.find(key);
  if (it == object.end()) throw Fault(where + " has no \"" + key + "\"");
  return *it;
}

// Bounds are inclusive. The check is made on the double, before narrowing, so a value too large
// for a float is refused and not converted. isfinite is needed as well, since NaN would pass both
// comparisons.
float Number(const Json& value, const std::string& where, float lo = -kLimit, float hi = kLimit) {
  if (!value.is_number()) throw Fault(where + " is not a number");
  double v = value.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi)
    throw Fault(where + " is " + value.dump() + ", outside " + std::to_string(lo) + " .. " + std::to_string(hi));
  return static_cast<float>(v);
}

float NumberField(const Json& object, const char* key, const std::string& where, float lo = -kLimit,
                  float hi = kLimit) {
  return Number(Field(object, key, where), where + "." + key, lo, hi);
}

// The fallback covers an absent key only: a null, a text or a number out of range still throws. A
// non-object also counts as lacking the key, so callers first read a required field of the same
// object through Field, which refuses non-objects.
float OptionalNumber(const Json& object, const char* key, const std::string& where, float fallback,
                     float lo = -kLimit, float hi = kLimit) {
  if (!object.contains(key)) return fallback;
  return NumberField(object, key, where, lo, hi);
}

// Hands the value back so that the check can wrap the expression being read. An empty list passes.
const Json& Array(const Json& value, const std::string& where) {
  if (!value.is_array()) throw Fault(where + " is not a list");
  return value;
}

// Exactly two numbers, each within kLimit either way; a third coordinate is refused, not ignored.
OutlinePoint Point(const Json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 2) throw Fault(where + " is not an [x, y] pair");
  return {Number(value[0], where + "[0]"), Number(value[1], where + "[1]")};
}

// Channels run from 0 to 1, so a colour written as 0..255 is refused as soon as a channel exceeds
// 1. Without a fourth number the colour is opaque.
gfx::Color Colour(const Json& value, const std::string& where) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    throw Fault(where + " is not a colour [r, g, b] or [r, g, b, a]");
  gfx::Color c{Number(value[0], where, 0, 1), Number(value[1], where, 0, 1), Number(value[2], where, 0, 1), 1};
  if (value.size() == 4) c.a = Number(value[3], where, 0, 1);
  return c;
}

// Exact, case-sensitive match against a table of names. The table's size is deduced, so a new kind
// needs only a new row. A value that is not a text falls through to the same error.
template <class Kind, std::size_t N>
Kind KindOf(const Json& value, const std::string& where, const std::pair<const char*, Kind> (&names)[N]) {
  if (value.is_string())
    for (const auto& [name, kind] : names)
      if (value.get<std::string>() == name) return kind;
  throw Fault(where + " is " + value.dump() + ", not a known kind");
}

// Read in both directions: KindOf goes from name to kind, PieceKindName from kind to name. A kind
// without a row can neither be loaded nor named.
constexpr std::pair<const char*, PieceKind> kPieceKinds[] = {
    {"ground", PieceKind::Ground}, {"ledge", PieceKind::Ledge},       {"hold", PieceKind::Hold},
    {"slab", PieceKind::Slab},     {"crack", PieceKind::Crack},       {"overhang", PieceKind::Overhang},
    {"basin", PieceKind::Basin},   {"summit", PieceKind::Summit}};
constexpr std::pair<const char*, DecorationKind> kDecorationKinds[] = {
    {"tuft", DecorationKind::Tuft}, {"pine", DecorationKind::Pine}, {"stone", DecorationKind::Stone},
    {"flag", DecorationKind::Flag}, {"bolt", DecorationKind::Bolt}};
constexpr std::pair<const char*, SectionKind> kSectionKinds[] = {
    {"chimney", SectionKind::Chimney}, {"dogleg", SectionKind::DogLeg}, {"roof", SectionKind::Roof},
    {"slab", SectionKind::Slab},       {"gap", SectionKind::Gap},       {"close", SectionKind::Close},
    {"rest", SectionKind::Rest},       {"open", SectionKind::Open}};
constexpr std::pair<const char*, BackgroundKind> kBackgroundKinds[] = {
    {"mountains", BackgroundKind::Mountains}, {"hills", BackgroundKind::Hills},
    {"mesas", BackgroundKind::Mesas},         {"forest", BackgroundKind::Forest},
    {"sea", BackgroundKind::Sea},             {"snowpeaks", BackgroundKind::SnowPeaks},
    {"clouds", BackgroundKind::Clouds}};

// True when each segment's ends lie strictly on opposite sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0) the signs are 1, -1 and -1, 1, so both products are negative. Segments that merely
// touch, or lie along one another, give a 0 and do not count.
bool SegmentsCross(OutlinePoint a, OutlinePoint b, OutlinePoint c, OutlinePoint d) {
  auto orient = [](OutlinePoint p, OutlinePoint q, OutlinePoint r) {
    double v = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
               (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
    // Reduces the cross product to -1, 0 or 1, taking values within 1e-9 of zero as collinear so
    // that rounding does not decide the side.
    return (v > 1e-9) - (v < -1e-9);
  };
  int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// Checks an outline from cheap to costly: point count, crossings, area, triangulation. A piece
// that gets through has n points, n - 2 triangles and a positive signed area, whichever way round
// the file listed it.
RockPiece ReadPiece(const Json& value, const std::string& where) {
  RockPiece piece;
  piece.kind = KindOf(Field(value, "kind", where), where + ".kind", kPieceKinds);
  const Json& points = Array(Field(value, "points", where), where + ".points");
  // The lower bound keeps the unsigned n - 2 below from wrapping; the upper one limits the
  // pairwise edge test to 256 * 253 / 2 = 32384 pairs.
  if (points.size() < 3 || points.size() > 256) throw Fault(where + " needs 3 to 256 points");
  for (std::size_t i = 0; i < points.size(); ++i)
    piece.points.push_back(Point(points[i], where + ".points[" + std::to_string(i) + "]"));
  const std::size_t n = piece.points.size();
  // Edge i runs from point i to the next, the last one back to point 0. Starting j at i + 2 skips
  // the neighbour that shares a point: a four-sided outline is left with the pairs 0-2 and 1-3.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(piece.points[i], piece.points[(i + 1) % n], piece.points[j], piece.points[(j + 1) % n]))
        throw Fault(where + " crosses itself (edges " + std::to_string(i) + " and " + std::to_string(j) + ")");
    }
  // The sign tells the winding and is needed again below, so only the size is tested here.
  const double area = SignedArea(piece.points);
  if (std::abs(area) < 1e-3) throw Fault(where + " has no area");
  // Collinear or repeated points leave the ear clipping stuck: holes in the face and the collider.
  if (Triangulate(piece.points).size() != 3 * (n - 2))
    throw Fault(where + " cannot be cut into triangles (collinear or repeated points?)");
  // The meshes and colliders expect one winding.
  if (area < 0) std::reverse(piece.points.begin(), piece.points.end());
  return piece;
}

// A stretch from one height up to another.
std::pair<float, float> Span(const Json& value, const std::string& where) {
  const float from = NumberField(value, "from", where), to = NumberField(value, "to", where);
  // Equal heights are refused too: a stretch has to have some length.
  if (to <= from) throw Fault(where + " runs from " + std::to_string(from) + " down to " + std::to_string(to));
  return {from, to};
}

// Returns a list only when every entry is good. ReadLook's caller assigns the result after this
// returns, so one bad section drops them all and not just itself.
std::vector<RouteSection> ReadSections(const Json& list) {
  std::vector<RouteSection> out;
  for (std::size_t i = 0; i < Array(list, "sections").size(); ++i) {
    const std::string where = "sections[" + std::to_string(i) + "]";
    RouteSection section;
    section.kind = KindOf(Field(list[i], "kind", where), where + ".kind", kSectionKinds);
    std::tie(section.from, section.to) = Span(list[i], where);
    // The cast drops any fraction, so the number is read again and compared: 0.5 becomes 0,
    // differs from 0.5 and is refused.
    section.side = static_cast<int>(OptionalNumber(list[i], "side", where, 0, -1, 1));
    if (static_cast<float>(section.side) != OptionalNumber(list[i], "side", where, 0))
      throw Fault(where + ".side is not -1, 0 or 1");
    out.push_back(section);
  }
  return out;
}

std::vector<StoneBand> ReadBands(const Json& list) {
  std::vector<StoneBand> out;
  for (std::size_t i = 0; i < Array(list, "bands").size(); ++i) {
    const std::string where = "bands[" + std::to_string(i) + "]";
    StoneBand band;
    std::tie(band.from, band.to) = Span(list[i], where);
    band.rock = Colour(Field(list[i], "rock", where), where + ".rock");
    band.rockDark = Colour(Field(list[i], "rockDark", where), where + ".rockDark");
    out.push_back(band);
  }
  return out;
}

// A stop without its own top or horizon takes the rock's sky colours, so the sky must have been
// read before this is called.
std::vector<LightStop> ReadLight(const Json& list, const SkyColours& sky) {
  std::vector<LightStop> out;
  for (std::size_t i = 0; i < Array(list, "light").size(); ++i) {
    const std::string where = "light[" + std::to_string(i) + "]";
    const Json& l = list[i];
    LightStop stop{.y = NumberField(l, "y", where), .top = sky.top, .horizon = sky.horizon};
    if (l.contains("tint")) stop.tint = Colour(l["tint"], where + ".tint");
    if (l.contains("top")) stop.top = Colour(l["top"], where + ".top");
    if (l.contains("horizon")) stop.horizon = Colour(l["horizon"], where + ".horizon");
    // Heights must strictly rise, so that the list is in order from bottom to top: 0, 10, 10 fails
    // at light[2].
    if (!out.empty() && stop.y <= out.back().y) throw Fault(where + ".y does not rise above the stop before it");
    out.push_back(stop);
  }
  return out;
}

// A look field that is broken leaves the climb as it is, painted plainer: the fault is told and
// the field left out.
template <class Reader>
void ReadLook(const Json& doc, const char* key, Reader read, std::vector<std::string>& warnings) {
  // Must come before doc[key]: on a const document the library's operator[] is undefined for a
  // missing key.
  if (!doc.contains(key)) return;
  try {
    // Each `read` parses into a temporary and assigns it last, so a Fault leaves the rock's field
    // as it was.
    read(doc[key]);
  } catch (const Fault& fault) {
    warnings.push_back(std::string(fault.what()) + " (left out)");
  }
}

// Reads the required parts first and the look last. Any Fault up to the look ends the load, so no
// half-read rock is returned. Keys that are not asked for are ignored, which means a misspelt
// optional key silently gives its fallback.
RockDef Read(const Json& doc, std::vector<std::string>& warnings) {
  RockDef rock;
  const std::string top = "the rock";
  rock.id = static_cast<int>(NumberField(doc, "id", top, 0, kRockFileCount - 1));
  // The id was cut to an int above; comparing it with the number in the file catches 2.5, which
  // would otherwise load as 2.
  if (Field(doc, "id", top).get<double>() != rock.id) throw Fault("the rock's id is not a whole number");
  if (const Json& name = Field(doc, "name", top); name.is_string()) {
    rock.name = name.get<std::string>();
  } else {
    throw Fault("the rock's name is not a text");
  }
  rock.height = NumberField(doc, "height", top, 1, 500);
  rock.spacing = OptionalNumber(doc, "spacing", top, 1.2f, 0.1f, 10);
  rock.start = Point(Field(doc, "start", top), "start");
  rock.cup = Point(Field(doc, "cup", top), "cup");
  // Ties three values of the file together, with half a unit of slack: a start at y = 1 and a
  // height of 40 need a cup between 40.5 and 41.5.
  if (std::abs(rock.cup.y - rock.start.y - rock.height) > 0.5f)
    throw Fault("the cup stands at " + std::to_string(rock.cup.y) + ", not at the rock's height above the start");

  const Json& p = Field(doc, "palette", top);
  RockPalette& pal = rock.palette;
  pal.rock = Colour(Field(p, "rock", "palette"), "palette.rock");
  pal.rockDark = Colour(Field(p, "rockDark", "palette"), "palette.rockDark");
  pal.crevice = Colour(Field(p, "crevice", "palette"), "palette.crevice");
  pal.face = Colour(Field(p, "face", "palette"), "palette.face");
  pal.faceDark = Colour(Field(p, "faceDark", "palette"), "palette.faceDark");
  pal.moss = Colour(Field(p, "moss", "palette"), "palette.moss");
  pal.snow = Colour(Field(p, "snow", "palette"), "palette.snow");
  // The fallback equals kLimit, the highest y a point may have, so a palette without this key puts
  // the line at or above every piece as read.
  pal.snowLine = OptionalNumber(p, "snowLine", "palette", 1000);
  // Without the key, RockPalette's own default stands. A number or a text is refused instead of
  // being read as true or false.
  if (p.contains("wallSnow")) {
    if (!p["wallSnow"].is_boolean()) throw Fault("palette.wallSnow is not true or false");
    pal.wallSnow = p["wallSnow"].get<bool>();
  }
  // The seed travels as a float, which holds whole numbers up to 1e6 exactly; a fraction is
  // dropped. The lower bound of 0 matters because converting a negative float to unsigned is
  // undefined.
  pal.grainSeed = static_cast<std::uint32_t>(OptionalNumber(p, "grainSeed", "palette", 1, 0, 1e6f));
  pal.grainScale = OptionalNumber(p, "grainScale", "palette", 0.5f, 0.01f, 10);
  pal.strata = OptionalNumber(p, "strata", "palette", 1, 0, 10);
  pal.faceWidth = OptionalNumber(p, "faceWidth", "palette", 5.2f, 1, 20);
  pal.blockShape = OptionalNumber(p, "blockShape", "palette", 0, 0, 5);

  const Json& sky = Field(doc, "sky", top);
  rock.sky.top = Colour(Field(sky, "top", "sky"), "sky.top");
  rock.sky.horizon = Colour(Field(sky, "horizon", "sky"), "sky.horizon");

  // The list may be left out, but a fault inside it refuses the whole rock, because it does not go
  // through ReadLook. The same holds for water and decorations.
  if (doc.contains("background")) {
    const Json& layers = Array(doc["background"], "background");
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const std::string where = "background[" + std::to_string(i) + "]";
      const Json& l = layers[i];
      BackgroundLayer layer;
      layer.kind = KindOf(Field(l, "kind", where), where + ".kind", kBackgroundKinds);
      layer.color = Colour(Field(l, "color", where), where + ".color");
      layer.z = NumberField(l, "z", where, 5, 150);
      layer.follow = OptionalNumber(l, "follow", where, 0.05f, 0, 1);
      layer.base = OptionalNumber(l, "base", where, -3);
      layer.amplitude = OptionalNumber(l, "amplitude", where, 2, 0, 50);
      layer.speed = OptionalNumber(l, "speed", where, 0, -10, 10);
      layer.seed = static_cast<std::uint32_t>(OptionalNumber(l, "seed", where, 1, 0, 1e6f));
      rock.background.push_back(layer);
    }
  }

  const Json& pieces = Array(Field(doc, "pieces", top), "pieces");
  for (std::size_t i = 0; i < pieces.size(); ++i)
    rock.pieces.push_back(ReadPiece(pieces[i], "pieces[" + std::to_string(i) + "]"));
  // An empty list of pieces passes the loop above and is refused by the two checks that use this.
  auto has = [&](PieceKind kind) {
    return std::any_of(rock.pieces.begin(), rock.pieces.end(), [&](const RockPiece& pc) { return pc.kind == kind; });
  };
  if (!has(PieceKind::Ground)) throw Fault("no ground piece to start from");
  if (!has(PieceKind::Summit)) throw Fault("no summit piece for the cup");

  if (doc.contains("water")) {
    const Json& water = Array(doc["water"], "water");
    for (std::size_t i = 0; i < water.size(); ++i) {
      const std::string where = "water[" + std::to_string(i) + "]";
      // The values fill the structure in the order of its fields, and a braced list is evaluated
      // left to right, so the first bad field is the one reported.
      rock.water.push_back({NumberField(water[i], "x", where), NumberField(water[i], "y", where),
                            NumberField(water[i], "width", where, 0.05f, 50),
                            NumberField(water[i], "height", where, 0.05f, 50)});
    }
  }
  if (doc.contains("decorations")) {
    const Json& decorations = Array(doc["decorations"], "decorations");
    for (std::size_t i = 0; i < decorations.size(); ++i) {
      const std::string where = "decorations[" + std::to_string(i) + "]";
      const Json& d = decorations[i];
      rock.decorations.push_back({KindOf(Field(d, "kind", where), where + ".kind", kDecorationKinds),
                                  NumberField(d, "x", where), NumberField(d, "y", where),
                                  OptionalNumber(d, "scale", where, 1, 0.05f, 10)});
    }
  }
  // Kept after everything that can refuse the rock, so look warnings are gathered for a climb that
  // has already passed. The light also needs rock.sky filled in.
  ReadLook(doc, "sections", [&](const Json& j) { rock.sections = ReadSections(j); }, warnings);
  ReadLook(doc, "bands", [&](const Json& j) { rock.bands = ReadBands(j); }, warnings);
  ReadLook(doc, "light", [&](const Json& j) { rock.light = ReadLight(j, rock.sky); }, warnings);
  return rock;
}

}  // namespace

// Starts at the lowest allowed value so that the first point replaces it. A piece without points
// reports Top -1000 and Bottom 1000, an inverted range.
float RockPiece::Top() const {
  float v = -kLimit;
  for (OutlinePoint p : points) v = std::max(v, p.y);
  return v;
}
float RockPiece::Bottom() const {
  float v = kLimit;
  for (OutlinePoint p : points) v = std::min(v, p.y);
  return v;
}
float RockPiece::Left() const {
  float v = kLimit;
  for (OutlinePoint p : points) v = std::min(v, p.x);
  return v;
}
float RockPiece::Right() const {
  float v = -kLimit;
  for (OutlinePoint p : points) v = std::max(v, p.x);
  return v;
}

// The view refers to a string literal in the table, so callers may keep it. A kind missing from
// the table is called "piece".
std::string_view PieceKindName(PieceKind kind) {
  for (const auto& [name, k] : kPieceKinds)
    if (k == kind) return name;
  return "piece";
}

// Leaves either a rock, perhaps with warnings, or an error with no rock; callers test out.rock.
// `source` is put in front of each message and is not opened.
RockLoad ParseRock(std::string_view json, std::string_view source) {
  RockLoad out;
  // With exceptions off, bad syntax comes back as a discarded value instead of a throw, and is
  // reported before any field is touched.
  Json doc = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    out.error = std::string(source) + ": not a JSON document";
    return out;
  }
  // Two handlers, because Fault and the library's exceptions share no base below std::exception.
  // Other exceptions, such as running out of memory, pass on to the caller.
  try {
    out.rock = Read(doc, out.warnings);
    for (std::string& warning : out.warnings) warning = std::string(source) + ": " + warning;
  } catch (const Fault& fault) {
    out.error = std::string(source) + ": " + fault.what();
  } catch (const Json::exception& e) {
    out.error = std::string(source) + ": " + e.what();
  }
  return out;
}

// Adds dy to the heights that belong to the climb, so calls add up. rock.height is the distance
// from start to cup and stays the same: 0 and 40 moved by 10 become 10 and 50, still 40 apart. A
// new field of RockDef that holds a height on the climb has to be added here.
void ShiftRock(RockDef& rock, float dy) {
  rock.start.y += dy;
  rock.cup.y += dy;
  rock.palette.snowLine += dy;
  for (RockPiece& piece : rock.pieces)
    for (OutlinePoint& p : piece.points) p.y += dy;
  for (WaterVolume& w : rock.water) w.y += dy;
  for (Decoration& d : rock.decorations) d.y += dy;
  for (RouteSection& s : rock.sections) s.from += dy, s.to += dy;
  for (StoneBand& b : rock.bands) b.from += dy, b.to += dy;
  for (LightStop& l : rock.light) l.y += dy;
}

std::string RockPath(int rockId) { return files::ContentPath() + "/rocks/rock" + std::to_string(rockId) + ".json"; }

// Returns with a rock or with an error that has been logged. The id is checked before the file is
// opened; valid ids run from 0 to kRockFileCount - 1.
RockLoad LoadRock(int rockId) {
  RockLoad out;
  const std::string path = RockPath(rockId);
  if (rockId < 0 || rockId >= kRockFileCount) {
    out.error = "rock " + std::to_string(rockId) + ": no such rock";
  } else if (auto text = files::ReadText(path)) {
    out = ParseRock(*text, path);
    // The id inside must match the file's name, which catches a rock file copied without changing
    // its id. The parsed rock is dropped so that an error does not come together with a rock.
    if (out.rock && out.rock->id != rockId) {
      out.error = path + ": holds rock " + std::to_string(out.rock->id);
      out.rock.reset();
    }
  } else {
    out.error = path + ": cannot be read";
  }
  if (!out.rock) log::Error("Rock not loaded: " + out.error);
  // Runs for a refused rock as well: a file with the wrong id still has its look warnings logged.
  for (const std::string& warning : out.warnings) log::Warning("Rock's look: " + warning);
  return out;
}

}  // namespace crux
