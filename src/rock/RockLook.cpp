#include "rock/RockLook.h"

#include <algorithm>
#include <cmath>

#include "rock/RockNoise.h"

namespace crux::rocklook {

using gfx::Color;
using rockmesh::Mix;
using rockmesh::SmoothStep;

namespace {

// How much of a span [from, to] height y is in, fading in over `edge` either side.
float Within(float from, float to, float y, float edge) {
  return SmoothStep(from - edge, from + edge, y) * (1 - SmoothStep(to - edge, to + edge, y));
}

// The stop pair around y and how far y lies from the first to the second.
template <class Get>
Color Between(const RockDef& rock, float y, Get get) {
  const std::vector<LightStop>& stops = rock.light;
  if (y <= stops.front().y) return get(stops.front());
  for (std::size_t i = 1; i < stops.size(); ++i)
    if (y <= stops[i].y) {
      const float t = (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y);
      return Mix(get(stops[i - 1]), get(stops[i]), t);
    }
  return get(stops.back());
}

}  // namespace

RockPalette StoneAt(const RockDef& rock, float y) {
  RockPalette pal = rock.palette;
  for (const StoneBand& band : rock.bands) {
    const float w = Within(band.from, band.to, y, kBandEdge);
    if (w <= 0) continue;
    pal.rock = Mix(pal.rock, band.rock, w);
    pal.rockDark = Mix(pal.rockDark, band.rockDark, w);
  }
  return pal;
}

Color WallStoneTint(const RockDef& rock, float y) {
  const RockPalette here = StoneAt(rock, y);
  const Color own = Mix(rock.palette.rock, rock.palette.rockDark, 0.5f), now = Mix(here.rock, here.rockDark, 0.5f);
  auto ratio = [](float a, float b) { return std::clamp(b / std::max(a, 0.02f), 0.55f, 1.25f); };
  return {ratio(own.r, now.r), ratio(own.g, now.g), ratio(own.b, now.b), 1};
}

Color LightAt(const RockDef& rock, float y) {
  if (rock.light.empty()) return {1, 1, 1, 1};
  return Between(rock, y, [](const LightStop& s) { return s.tint; });
}

SkyColours SkyAt(const RockDef& rock, float y) {
  if (rock.light.empty()) return rock.sky;
  return {Between(rock, y, [](const LightStop& s) { return s.top; }),
          Between(rock, y, [](const LightStop& s) { return s.horizon; })};
}

const RouteSection* SectionAt(const RockDef& rock, float y) {
  for (const RouteSection& s : rock.sections)
    if (s.kind != SectionKind::Open && y >= s.from && y < s.to) return &s;
  return nullptr;
}

// Where a section's shadow reaches: under a roof, the top of the chimney below it; down a gap,
// the whole gap and a little either side.
constexpr float kUnderRoof = 2.2f, kOverRoof = 0.9f, kGapEdge = 0.5f;

float ShadeAt(const RockDef& rock, float y) {
  float shade = 0;
  for (const RouteSection& s : rock.sections) {
    if (s.kind == SectionKind::Roof) {
      // Darkest just under the roof, fading down the chimney below it and quickly above.
      const float under =
          SmoothStep(s.to - kUnderRoof, s.to - 0.2f, y) * (1 - SmoothStep(s.to + 0.1f, s.to + kOverRoof, y));
      shade = std::max(shade, under);
    } else if (s.kind == SectionKind::Gap) {
      shade = std::max(shade, 0.75f * Within(s.from, s.to, y, kGapEdge));
    }
  }
  return shade;
}

bool BandBetween(const RockDef& rock, float lo, float hi) {
  return std::any_of(rock.bands.begin(), rock.bands.end(), [&](const StoneBand& b) {
    return hi > b.from - kBandEdge && lo < b.to + kBandEdge;
  });
}

bool ShadeBetween(const RockDef& rock, float lo, float hi) {
  return std::any_of(rock.sections.begin(), rock.sections.end(), [&](const RouteSection& s) {
    if (s.kind == SectionKind::Roof) return hi > s.to - kUnderRoof && lo < s.to + kOverRoof;
    if (s.kind == SectionKind::Gap) return hi > s.from - kGapEdge && lo < s.to + kGapEdge;
    return false;
  });
}

bool OpenAt(const RockDef& rock, float x, float y) {
  // Broken rock: the edges rise and fall across the opening, never a ruled line.
  const auto seed = static_cast<std::uint32_t>(rock.id) * 977u + 5u;
  const float below = kOpenEdge * rockmesh::Noise(x * 2.6f, 0.5f, seed);
  const float above = kOpenEdge * rockmesh::Noise(x * 2.3f, 3.5f, seed + 1);
  return std::any_of(rock.sections.begin(), rock.sections.end(), [&](const RouteSection& s) {
    return s.kind == SectionKind::Open && y >= s.from + below && y <= s.to - above;
  });
}

}  // namespace crux::rocklook
