// The seven rock files: each loads, matches the catalogue and keeps its route climbable and in
// view; broken files fail with a line that names the fault.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <queue>
#include <string>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "common/Polygon.h"
#include "platform/Files.h"
#include "progress/DefaultCatalogue.h"
#include "rock/RockFile.h"

namespace crux {
namespace {

using Json = nlohmann::json;

// What the climber can do in one move (content/ragdoll.md): a full pull straight down lifts the
// hands 1.58 m; pulls off down carry them about a metre sideways.
constexpr float kReachUp = 1.58f;
// Held against the gap between the facing edges of two pieces, not the distance between their
// centres.
constexpr float kReachAcross = 1.1f;
// Half the camera's width is 2.95 m; the line keeps a hand's width inside it.
constexpr float kLineHalfWidth = 2.5f;

// Gives the tests an editable copy of a shipped rock. ASSERT needs a void function, so a file that
// can't be read is recorded as a failure and an empty object is returned, which still parses.
Json RockJson(int id) {
  auto text = files::ReadText(RockPath(id));
  EXPECT_TRUE(text) << RockPath(id);
  return Json::parse(text.value_or("{}"));
}

TEST(RockFile, EveryRockLoadsAtItsCataloguedHeight) {
  for (int id = 0; id < kRockFileCount; ++id) {
    // Made before the load so that it holds what the load writes; a shipped file must load without
    // a line.
    testing::LogCapture log;
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    EXPECT_TRUE(log.lines.empty());
    const RockDef& rock = *load.rock;
    EXPECT_EQ(rock.id, id);
    // The catalogue is indexed by rock id, so its order must follow the file numbers.
    EXPECT_FLOAT_EQ(rock.height, kDefaultRocks[static_cast<std::size_t>(id)].rockHeight) << "rock " << id;
    EXPECT_FALSE(rock.name.empty());
    EXPECT_FALSE(rock.background.empty());
    for (const RockPiece& piece : rock.pieces) EXPECT_GT(SignedArea(piece.points), 0) << "turned counter-clockwise";
  }
}

// Every piece a climber uses keeps within the view, and from the ground there is a chain of
// moves, each within reach, to the summit beside the cup.
TEST(RockFile, EveryRouteIsInViewAndWithinReachToTheSummit) {
  for (int id = 0; id < kRockFileCount; ++id) {
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    const RockDef& rock = *load.rock;
    // Index 0 holds the place until the loop finds the real pieces. The broken-file cases check
    // that a rock without a ground or a summit is refused, so both are set once the load has
    // succeeded.
    std::size_t ground = 0, summit = 0;
    for (std::size_t i = 0; i < rock.pieces.size(); ++i) {
      const RockPiece& p = rock.pieces[i];
      if (p.kind == PieceKind::Ground) {
        // The ground skips the width check below, as it may run wider than the climbing line.
        ground = i;
        continue;
      }
      if (p.kind == PieceKind::Summit) summit = i;
      EXPECT_GE(p.Left(), -kLineHalfWidth - 1e-3f) << "rock " << id << " piece " << i;
      EXPECT_LE(p.Right(), kLineHalfWidth + 1e-3f) << "rock " << id << " piece " << i;
    }
    // The height counts from the start point, not from zero. With start.y at 0.5 and a height of
    // 12, the summit's top must be within 5 cm of 12.5.
    EXPECT_NEAR(rock.pieces[summit].Top(), rock.start.y + rock.height, 0.05f);
    EXPECT_GE(rock.cup.x, rock.pieces[summit].Left());
    EXPECT_LE(rock.cup.x, rock.pieces[summit].Right());

    // At most one of the two differences is positive, and pieces that overlap sideways give 0. For
    // a from 0 to 1 and b from 1.8 to 2.5 they are 0.8 and -2.5, so the gap is 0.8 and within
    // reach.
    auto gapAcross = [](const RockPiece& a, const RockPiece& b) {
      return std::max({0.0f, b.Left() - a.Right(), a.Left() - b.Right()});
    };
    // A breadth-first search over the pieces. Each is marked when it is queued, not when it is
    // taken out, so none enters twice and the loop ends.
    std::vector<bool> reached(rock.pieces.size());
    std::queue<std::size_t> open;
    reached[ground] = true;
    open.push(ground);
    float best = 0;
    while (!open.empty()) {
      // The reference is into rock.pieces, not into the queue, so it outlives the pop.
      const RockPiece& from = rock.pieces[open.front()];
      open.pop();
      // Kept for the failure message, which then tells how high the chain got.
      best = std::max(best, from.Top());
      for (std::size_t j = 0; j < rock.pieces.size(); ++j) {
        const RockPiece& to = rock.pieces[j];
        const bool onGround = from.kind == PieceKind::Ground;
        // Tops are compared, and the limit is on the way up: from 2.0 m a top at 3.5 m is in reach
        // and one at 3.6 m is not. A lower piece gives a negative rise and passes, so the route
        // may step down.
        if (reached[j] || to.Top() - from.Top() > kReachUp) continue;
        if (!onGround && gapAcross(from, to) > kReachAcross) continue;
        // The climber can walk along the ground, so no sideways gap is measured from it; the
        // piece's centre must lie within the line instead. A piece from -3 to -1 has its centre 2
        // m out and passes.
        if (onGround && std::abs(to.Left() + to.Right()) * 0.5f > kLineHalfWidth) continue;
        reached[j] = true;
        open.push(j);
      }
    }
    EXPECT_TRUE(reached[summit]) << "rock " << id << ": the climb stops at " << best << " m";
  }
}

// A ledge a climber stands on has head room somewhere along it: no piece in the 1.4 m above.
TEST(RockFile, EveryLedgeHasRoomToStandUp) {
  constexpr float kHeadRoom = 1.4f;
  for (int id = 0; id < kRockFileCount; ++id) {
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    const auto& pieces = load.rock->pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const RockPiece& ledge = pieces[i];
      // The kinds that are stood on; the others need no head room of their own, though they can
      // still block it for these.
      if (ledge.kind != PieceKind::Ledge && ledge.kind != PieceKind::Slab && ledge.kind != PieceKind::Basin) continue;
      bool room = false;
      // Tries a spot every 5 cm, starting 10 cm in from the edge, and stops at the first clear
      // one. A ledge under 20 cm wide gets no spot at all, so room stays false and the test fails.
      for (float x = ledge.Left() + 0.1f; x <= ledge.Right() - 0.1f && !room; x += 0.05f) {
        room = true;
        for (std::size_t j = 0; j < pieces.size() && room; ++j) {
          const RockPiece& other = pieces[j];
          if (j == i || x < other.Left() || x > other.Right()) continue;
          // Blocks when the piece rises above the ledge and begins below the head room. Over a
          // ledge at 2.0 m, a piece from 3.0 to 3.6 m blocks, since 3.0 is under 3.4, and one
          // beginning at 3.5 m does not. Pieces count by their bounding boxes, whatever their
          // outline.
          if (other.Top() > ledge.Top() && other.Bottom() < ledge.Top() + kHeadRoom) room = false;
        }
      }
      EXPECT_TRUE(room) << "rock " << id << ": no room over the " << PieceKindName(ledge.kind) << " at " << ledge.Top()
                        << " m";
    }
  }
}

// The climber starts upright on the ground at the start: nothing may stand in its body.
TEST(RockFile, TheStartIsClear) {
  // The climber is 1.75 m tall and starts with its hands raised 2.02 m up, 0.93 m apart: a hand
  // touching rock before the first move would grab it.
  struct Room {
    const char* what;
    // halfWidth goes to either side of start.x and height up from start.y. Hands 0.93 m apart lie
    // 0.465 m from the middle, so 0.53 leaves a small margin.
    float halfWidth, height;
  } rooms[] = {{"body", 0.4f, 1.85f}, {"raised hands", 0.53f, 2.1f}};
  for (int id = 0; id < kRockFileCount; ++id) {
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    const OutlinePoint start = load.rock->start;
    for (const Room& room : rooms)
      for (const RockPiece& p : load.rock->pieces) {
        if (p.kind == PieceKind::Ground) continue;
        // Two boxes overlap when they do so both across and up. The comparisons are strict, so a
        // piece that just touches the room's edge, or whose top is level with the start, is no
        // obstacle.
        const bool overlaps = p.Right() > start.x - room.halfWidth && p.Left() < start.x + room.halfWidth &&
                              p.Bottom() < start.y + room.height && p.Top() > start.y;
        EXPECT_FALSE(overlaps) << "rock " << id << ": a " << PieceKindName(p.kind) << " at " << p.Top() << " m in the "
                               << room.what;
      }
  }
}

TEST(RockFile, PiecesRisingInDifficulty) {
  // Starting from zero also demands a positive spacing of the first rock.
  float lastSpacing = 0;
  int withWater = 0;
  for (int id = 0; id < kRockFileCount; ++id) {
    RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    EXPECT_GT(load.rock->spacing, lastSpacing) << "rock " << id << " steps no wider than the one before";
    lastSpacing = load.rock->spacing;
    withWater += !load.rock->water.empty();
  }
  EXPECT_GE(withWater, 2);
}

// One row of the table: damage edits a copy of a good document, and the error must contain the
// text in says. The label what is for the failure message.
struct Broken {
  const char* what;
  std::function<void(Json&)> damage;
  const char* says;
};

TEST(RockFile, BrokenFilesFailWithTheFaultNamed) {
  const Broken cases[] = {
      {"no height", [](Json& j) { j.erase("height"); }, "no \"height\""},
      {"height as text", [](Json& j) { j["height"] = "tall"; }, "height is not a number"},
      {"height below zero", [](Json& j) { j["height"] = -3; }, "height is -3"},
      {"unknown id", [](Json& j) { j["id"] = 9; }, "id is 9"},
      {"fractional id", [](Json& j) { j["id"] = 0.5; }, "not a whole number"},
      {"cup off the top",
       [](Json& j) {
         j["cup"] = {0, 3};
       },
       "cup stands at"},
      {"colour above one",
       [](Json& j) {
         j["palette"]["rock"] = {2, 0, 0};
       },
       "palette.rock"},
      {"colour of two",
       [](Json& j) {
         j["sky"]["top"] = {0.1, 0.2};
       },
       "sky.top is not a colour"},
      {"pieces not a list", [](Json& j) { j["pieces"] = 4; }, "pieces is not a list"},
      {"piece of two points",
       [](Json& j) {
         j["pieces"][1]["points"] = {{0, 0}, {1, 1}};
       },
       "3 to 256 points"},
      {"bow tie",
       [](Json& j) {
         // The sides from (0, 0) to (1, 1) and from (1, 0) to (0, 1) cross at (0.5, 0.5).
         j["pieces"][1]["points"] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
       },
       "crosses itself"},
      {"point given twice",
       [](Json& j) {
         // The outline runs from (1, 1) out to (0.5, 1.5) and straight back, a spike without
         // width. No two sides cross at an inner point, so the fault is reported by the cutting
         // into triangles and not as a crossing.
         j["pieces"][1]["points"] = {{0, 0}, {1, 0}, {1, 1}, {0.5, 1.5}, {1, 1}, {0, 1}};
       },
       "cannot be cut into triangles"},
      {"flat piece",
       [](Json& j) {
         // All three points lie on y = 0, so the signed area is zero and there is no direction to
         // turn.
         j["pieces"][1]["points"] = {{0, 0}, {1, 0}, {2, 0}};
       },
       "no area"},
      {"far-off point",
       [](Json& j) {
         j["pieces"][1]["points"][0] = {1e9, 0};
       },
       "outside"},
      {"point not a pair", [](Json& j) { j["pieces"][1]["points"][0] = {1}; }, "[x, y] pair"},
      {"unknown piece kind", [](Json& j) { j["pieces"][1]["kind"] = "cloud"; }, "not a known kind"},
      {"no ground", [](Json& j) { j["pieces"][0]["kind"] = "ledge"; }, "no ground"},
      {"no summit",
       [](Json& j) {
         // Looks pieces up by kind, since the summit's index is up to the file, and changes each
         // one it finds so that none is left.
         for (Json& p : j["pieces"])
           if (p["kind"] == "summit") p["kind"] = "ledge";
       },
       "no summit"},
      {"dry water",
       [](Json& j) {
         // Json::array fixes the outer level as a list; the library turns a brace list of name and
         // value pairs into an object, which is wanted at the inner level.
         j["water"] = Json::array({{{"x", 0}, {"y", 1}, {"width", 0}, {"height", 1}}});
       },
       "water[0].width"},
      {"unknown decoration", [](Json& j) { j["decorations"][0]["kind"] = "statue"; }, "decorations[0].kind"},
      {"wall snow as a number", [](Json& j) { j["palette"]["wallSnow"] = 1; }, "palette.wallSnow is not true or false"},
      {"unknown background", [](Json& j) { j["background"][0]["kind"] = "moon"; }, "background[0].kind"},
  };
  const Json sound = RockJson(0);
  // Were the base itself refused, the cases below would fail or pass for a reason other than their
  // own damage.
  ASSERT_TRUE(ParseRock(sound.dump(), "rock0.json")) << "the base of the table is sound";
  for (const Broken& c : cases) {
    // A fresh copy for each case, so that one fault doesn't carry over into the next.
    Json doc = sound;
    c.damage(doc);
    RockLoad load = ParseRock(doc.dump(), "rock0.json");
    EXPECT_FALSE(load) << c.what;
    EXPECT_NE(load.error.find(c.says), std::string::npos) << c.what << ": " << load.error;
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(load.error.rfind("rock0.json: ", 0), 0u) << c.what << ": names the file";
  }
  // The first two are not JSON at all; the others parse but are no complete rock. Each must come
  // back as a failed load, as an exception would fail the test.
  for (const char* text : {"", "{", "[1, 2]", "null", "{\"id\": 0}"}) EXPECT_FALSE(ParseRock(text, "x.json")) << text;
}

// Every shipped route names its sections from the ground to the summit, one after another, and
// its light from the foot to the top, so each height has its own look.
TEST(RockFile, EveryRockDescribesTheLookOfItsPlaces) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    const RockLoad load = LoadRock(id);
    ASSERT_TRUE(load) << load.error;
    const RockDef& rock = *load.rock;
    EXPECT_TRUE(load.warnings.empty());
    float reached = rock.start.y;
    bool open = false;
    for (const RouteSection& s : rock.sections) {
      // Open sections may overlap the others, so they stay out of the chain and don't move
      // reached.
      if (s.kind == SectionKind::Open) {
        open = true;
        continue;
      }
      EXPECT_NEAR(s.from, reached, 1e-3f) << "sections follow one another";
      // The next section must begin where this one ends: after one from 0 to 4, a start at 4.5
      // would fail.
      reached = s.to;
    }
    EXPECT_NEAR(reached, rock.start.y + rock.height, 1e-3f) << "up to the summit";
    EXPECT_TRUE(open) << "somewhere the chimney opens onto the sky";
    EXPECT_FALSE(rock.bands.empty());
    // An ASSERT, because front and back below need a list that isn't empty.
    ASSERT_GE(rock.light.size(), 2u);
    EXPECT_LE(rock.light.front().y, rock.start.y);
    EXPECT_GE(rock.light.back().y, rock.start.y + rock.height);
  }
}

struct BrokenLook {
  const char* what;
  std::function<void(Json&)> damage;
  const char* says;
  const char* field;  // the field left out
};

// A broken field that only colours the climb costs its look, never the climb: the rock loads with
// its pieces, the fault named and that field empty, the other looks kept.
TEST(RockFile, ABrokenLookFieldIsLeftOutAndTheClimbKept) {
  const BrokenLook cases[] = {
      {"sections not a list", [](Json& j) { j["sections"] = 3; }, "sections is not a list", "sections"},
      {"unknown section", [](Json& j) { j["sections"][1]["kind"] = "cave"; }, "sections[1].kind", "sections"},
      {"section running down",
       [](Json& j) {
         j["sections"][0]["to"] = -1;
       },
       "sections[0] runs from", "sections"},
      {"side of two", [](Json& j) { j["sections"][2]["side"] = 2; }, "sections[2].side", "sections"},
      {"half a side", [](Json& j) { j["sections"][2]["side"] = 0.5; }, "sections[2].side is not -1, 0 or 1", "sections"},
      {"band without its dark",
       [](Json& j) {
         j["bands"][0].erase("rockDark");
       },
       "bands[0] has no \"rockDark\"", "bands"},
      {"band colour above one",
       [](Json& j) {
         j["bands"][0]["rock"] = {1.5, 0, 0};
       },
       "bands[0].rock", "bands"},
      {"band with no height", [](Json& j) { j["bands"][0].erase("from"); }, "bands[0] has no \"from\"", "bands"},
      {"light not rising",
       [](Json& j) {
         j["light"][1]["y"] = -5;
       },
       "light[1].y does not rise", "light"},
      {"light tint of two",
       [](Json& j) {
         j["light"][0]["tint"] = {1, 1};
       },
       "light[0].tint is not a colour", "light"},
      {"light without its height", [](Json& j) { j["light"][0].erase("y"); }, "light[0] has no \"y\"", "light"},
  };
  // The cases reach into sections[2], bands[0] and light[1], so this rock must keep at least that
  // many of each.
  const Json sound = RockJson(1);
  const RockLoad whole = ParseRock(sound.dump(), "rock1.json");
  ASSERT_TRUE(whole) << whole.error;
  auto sizes = [](const RockDef& r) {
    return std::map<std::string, std::size_t>{
        {"sections", r.sections.size()}, {"bands", r.bands.size()}, {"light", r.light.size()}};
  };
  for (const BrokenLook& c : cases) {
    Json doc = sound;
    c.damage(doc);
    const RockLoad load = ParseRock(doc.dump(), "rock1.json");
    ASSERT_TRUE(load) << c.what << ": " << load.error;
    EXPECT_EQ(load.rock->pieces.size(), whole.rock->pieces.size()) << c.what;
    // One bad entry drops its whole list, yet gives a single warning.
    ASSERT_EQ(load.warnings.size(), 1u) << c.what;
    EXPECT_NE(load.warnings[0].find(c.says), std::string::npos) << c.what << ": " << load.warnings[0];
    EXPECT_EQ(load.warnings[0].rfind("rock1.json: ", 0), 0u) << c.what << ": names the file";
    // For a case on bands, bands must hold 0 entries while sections and light keep the counts of
    // the undamaged rock.
    for (const auto& [field, size] : sizes(*load.rock))
      EXPECT_EQ(size, field == c.field ? 0u : sizes(*whole.rock)[field]) << c.what << ": " << field;
  }
  // A file from before the looks loads as it always did, plainly lit.
  Json old = sound;
  for (const char* key : {"sections", "bands", "light"}) old.erase(key);
  const RockLoad plain = ParseRock(old.dump(), "rock1.json");
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_TRUE(plain.warnings.empty());
  EXPECT_TRUE(plain.rock->sections.empty() && plain.rock->bands.empty() && plain.rock->light.empty());
  // The sky of a stop that gives none is the rock's own.
  Json skyless = sound;
  // A stop with its height alone, so the sky colour and the tint must both come from defaults.
  skyless["light"] = Json::array({{{"y", 0}}});
  const RockLoad bare = ParseRock(skyless.dump(), "rock1.json");
  ASSERT_TRUE(bare && bare.rock->light.size() == 1u);
  EXPECT_TRUE(bare.rock->light[0].top == bare.rock->sky.top && bare.rock->light[0].tint == gfx::Color{});
}

// The log says what was left out of a shipped file's look, and the game climbs it all the same.
TEST(RockFile, ALookFaultInAShippedFileIsOneLogLine) {
  testing::TempDataDir dir;
  Json doc = RockJson(2);
  doc["bands"] = "striped";
  std::filesystem::create_directories(dir / "rocks");
  ASSERT_TRUE(files::WriteAtomic(dir / "rocks/rock2.json", doc.dump()));
  ::setenv("CRUX_CONTENT_DIR", dir.path().c_str(), 1);
  testing::LogCapture log;
  // Nothing between setting and unsetting the variable may leave the function, as a failed ASSERT
  // would: later tests in the same process would then look for their rocks in the temporary
  // directory. The checks therefore wait until it is unset.
  const RockLoad load = LoadRock(2);
  ::unsetenv("CRUX_CONTENT_DIR");
  ASSERT_TRUE(load) << load.error;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("bands is not a list (left out)"), std::string::npos) << log.lines[0];
}

TEST(RockFile, AClockwisePieceIsTurnedRound) {
  Json doc = RockJson(0);
  // Up, across and down again: this square runs clockwise, with a signed area of -1.
  doc["pieces"][1]["points"] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  RockLoad load = ParseRock(doc.dump(), "rock0.json");
  ASSERT_TRUE(load) << load.error;
  // The same points in reverse, beginning with the last one given. The comparison is exact, so the
  // same ring begun at another corner would fail.
  const std::vector<OutlinePoint> expected{{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_EQ(load.rock->pieces[1].points, expected);
}

TEST(RockFile, AMissingFileIsOneLogLineAndNoRock) {
  testing::LogCapture log;
  // With seven files numbered from 0, these ids lie just past either end. Each refusal writes its
  // own line, hence two in the log.
  EXPECT_FALSE(LoadRock(7));
  EXPECT_FALSE(LoadRock(-1));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("no such rock"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace crux
