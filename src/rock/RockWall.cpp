#include "rock/RockWall.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "look/KeptPictures.h"
#include "rock/Procedural.h"
#include "rock/RockLook.h"
#include "rock/RockNoise.h"

namespace crux::rockmesh {

using namespace crux::gfx;

namespace {

// The sun stands up and to the left, as the scene's light does: the picture's own light and
// shade must agree with the light on the holds.
constexpr Vec2 kSun{-0.5f, 0.866f};

// A piece's outline with its bounds, worked out once for the many points tested against it.
struct Outline {
  const std::vector<OutlinePoint>* points;
  float left, right, bottom, top;
};

// True where (x, y) lies out in the chimney's air: `margin` clear of every piece of the rock, with
// rock either side of it (beyond the outermost pieces the wall is the rock's own edge).
bool InAir(const std::vector<Outline>& pieces, float x, float y, float margin) {
  bool left = false, right = false;
  for (const Outline& piece : pieces)
    if (y >= piece.bottom && y <= piece.top) {
      left = left || piece.right < x;
      right = right || piece.left > x;
    }
  if (!left || !right) return false;
  for (const Outline& piece : pieces) {
    if (x < piece.left - margin || x > piece.right + margin || y < piece.bottom - margin || y > piece.top + margin)
      continue;
    const std::vector<OutlinePoint>& p = *piece.points;
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      const OutlinePoint a = p[i], b = p[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      // Near an edge counts as covered: the piece's bevel stands out past its outline.
      const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
      const float t = len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
      const float dx = a.x + ex * t - x, dy = a.y + ey * t - y;
      if (dx * dx + dy * dy < margin * margin) return false;
    }
    if (inside) return false;
  }
  return true;
}

}  // namespace

Mesh Wall(const RockDef& rock, float foot) {
  const float top = rock.start.y + rock.height;
  const float half = rock.palette.faceWidth * 0.5f;
  const float height = top - 0.2f - foot;
  const int columns = 30;
  const int rows = std::clamp(static_cast<int>(height * 3), 20, 480);
  // The vertex colours carry only the broad light and shade of the relief: the picture has the
  // rock's colours.
  Mesh face = procedural::BuildRockFace({.width = rock.palette.faceWidth,
                                          .height = height,
                                          .columns = columns,
                                          .rows = rows,
                                          .relief = 0.4f,
                                          .seed = rock.palette.grainSeed + 100,
                                          .light = {1, 1, 1, 1},
                                          .dark = {0.62f, 0.62f, 0.64f, 1}});
  const std::uint32_t seed = rock.palette.grainSeed * 31u + 7u;

  // The sides are chipped, in and out of the smooth outline, but never in behind a piece: the
  // wall must stay under every hold whatever the route.
  float leftmost = 0, rightmost = 0;
  for (const RockPiece& p : rock.pieces) {
    if (p.kind == PieceKind::Ground) continue;
    leftmost = std::min(leftmost, p.Left());
    rightmost = std::max(rightmost, p.Right());
  }
  const float keepLeft = leftmost - 0.25f, keepRight = rightmost + 0.25f;
  const int stride = columns + 1;
  for (std::size_t i = 0; i < face.vertices.size(); ++i) {
    Vec3& v = face.vertices[i];
    const int c = static_cast<int>(i % stride), r = static_cast<int>(i / stride);
    const float across = static_cast<float>(c) / columns * 2 - 1;
    const float w = SmoothStep(0.5f, 1.0f, std::abs(across));
    if (w <= 0) continue;
    const int side = across < 0 ? 0 : 1;
    const float sy = static_cast<float>(side) * 17;
    // Broad bays, smaller notches and a chip on every row: rock broken, not cut.
    float jag = 0.32f * (Noise(v.y * 0.35f, sy, seed) - 0.5f) + 0.22f * (Noise(v.y * 1.7f, sy + 5, seed + 1) - 0.5f) +
                0.14f * (Hash(r, side, seed + 2) - 0.5f);
    float x = v.x + (across < 0 ? -jag : jag) * w * 1.6f;
    if (across < 0 && v.x < keepLeft) x = std::min(x, keepLeft);
    if (across > 0 && v.x > keepRight) x = std::max(x, keepRight);
    // A route wider than the rock file's wall: the outermost vertices go out past its pieces.
    const float chip = 0.2f * Hash(r, side + 4, seed + 2);
    if (c == 0) x = std::min(x, keepLeft - chip);
    if (c == columns) x = std::max(x, keepRight + chip);
    v.x = x;
    // The wall turns away from the light at its sides.
    if (i < face.colors.size()) face.colors[i] = Scaled(face.colors[i], 1 - 0.22f * w * w);
  }

  // The top few metres are drawn down into shoulders on either side of the summit, so the wall's
  // own edge is the rock's skyline: a broken one.
  const float bend = top - 3.5f;
  auto crest = [&](float x, int c) {
    const float a = std::abs(x), shoulder = std::clamp((a - 0.8f) / std::max(0.1f, half - 0.8f), 0.0f, 1.0f);
    return top - 0.25f - 1.0f * shoulder * shoulder + 0.12f * std::sin(x * 5.3f + static_cast<float>(rock.id)) +
           0.22f * shoulder * (Hash(c, 3, seed) - 0.5f);
  };
  for (std::size_t i = 0; i < face.vertices.size(); ++i) {
    Vec3& v = face.vertices[i];
    const float y = v.y + foot;
    if (y <= bend) continue;
    const float t = (y - bend) / (top - 0.2f - bend);
    v.y = bend + t * (crest(v.x, static_cast<int>(i % stride)) - bend) - foot;
  }

  // Each place's stone, light and shadow over the relief's light and shade, with room left above
  // for a band paler than the rock (the material gives back kWallHeadroom).
  for (std::size_t i = 0; i < face.vertices.size() && i < face.colors.size(); ++i) {
    const float y = face.vertices[i].y + foot;
    const Color stone = rocklook::WallStoneTint(rock, y), light = rocklook::LightAt(rock, y);
    const float k = (1 - 0.6f * rocklook::ShadeAt(rock, y)) / kWallHeadroom;
    Color& c = face.colors[i];
    c = {std::min(1.0f, c.r * stone.r * light.r * k), std::min(1.0f, c.g * stone.g * light.g * k),
         std::min(1.0f, c.b * stone.b * light.b * k), c.a};
  }
  // Where the chimney's far side is broken open, the wall goes from behind its air, leaving the
  // sky and the land beyond; never in the crest, which is the rock's skyline.
  if (std::any_of(rock.sections.begin(), rock.sections.end(),
                  [](const RouteSection& s) { return s.kind == SectionKind::Open; })) {
    std::vector<Outline> pieces;
    for (const RockPiece& p : rock.pieces) pieces.push_back({&p.points, p.Left(), p.Right(), p.Bottom(), p.Top()});
    std::vector<char> air(face.vertices.size(), 0);
    for (std::size_t i = 0; i < face.vertices.size(); ++i) {
      const float x = face.vertices[i].x, y = face.vertices[i].y + foot;
      air[i] = y < bend - 0.5f && rocklook::OpenAt(rock, x, y) && InAir(pieces, x, y, 0.12f);
    }
    const std::vector<std::uint32_t>& all = face.Triangles();
    std::vector<std::uint32_t> kept;
    kept.reserve(all.size());
    for (std::size_t t = 0; t + 2 < all.size(); t += 3)
      if (!(air[all[t]] && air[all[t + 1]] && air[all[t + 2]])) kept.insert(kept.end(), {all[t], all[t + 1], all[t + 2]});
    // The broken edge shows the rock's thickness in shadow: the corners left standing in the air
    // darken the wall toward the opening.
    for (std::uint32_t i : kept)
      if (air[i] && i < face.colors.size()) {
        face.colors[i] = Scaled(face.colors[i], 0.55f);
        air[i] = 0;
      }
    face.SetTriangles(std::move(kept));
  }

  // One picture across the wall's width, repeating upward; the mesh's own uvs are in metres.
  const float across = rock.palette.faceWidth * 1.08f;
  for (std::size_t i = 0; i < face.vertices.size() && i < face.uv.size(); ++i) {
    const Vec3& v = face.vertices[i];
    face.uv[i] = {v.x / across + 0.5f, v.y / kWallTileHeight};
  }
  face.RecalculateNormals();
  face.RecalculateBounds();
  return face;
}

namespace {

// Raise when the painting changes in a way its inputs do not show.
constexpr std::int64_t kWallPaintVersion = 2;

std::string KeptWallPath(const RockPalette& pal, float across, float tall, int width, int height, bool snowy) {
  PictureKey key;
  key.Add(kWallPaintVersion).Add(across).Add(tall).Add(std::int64_t{width}).Add(std::int64_t{height});
  key.Add(std::int64_t{snowy});
  for (const Color& c : {pal.rock, pal.rockDark, pal.crevice, pal.face, pal.faceDark, pal.moss, pal.snow})
    key.Add(c.r).Add(c.g).Add(c.b).Add(c.a);
  key.Add(pal.snowLine).Add(std::int64_t{pal.grainSeed}).Add(pal.grainScale).Add(pal.strata).Add(pal.faceWidth);
  key.Add(pal.blockShape);
  return KeptPicturePath("wall", key);
}

}  // namespace

WallPictures KeptWall(const RockPalette& pal, float across, float tall, int width, int height, bool withSnow,
                      bool keep) {
  const std::string plainPath = KeptWallPath(pal, across, tall, width, height, false);
  const std::string snowyPath = withSnow ? KeptWallPath(pal, across, tall, width, height, true) : std::string{};
  WallPictures out;
  if (std::optional<Image> plain = LoadKeptPicture(plainPath, width, height)) out.plain = std::move(*plain);
  if (withSnow)
    if (std::optional<Image> snowy = LoadKeptPicture(snowyPath, width, height)) out.snowy = std::move(*snowy);
  if (!out.plain.Empty() && (!withSnow || !out.snowy.Empty())) return out;
  out = PaintWall(pal, across, tall, width, height, withSnow);
  if (!keep) return out;
  KeepPicture(plainPath, out.plain);
  if (withSnow) KeepPicture(snowyPath, out.snowy);
  return out;
}

WallPictures PaintWall(const RockPalette& pal, float across, float tall, int width, int height, bool withSnow) {
  WallPictures out;
  out.plain = {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  if (withSnow) out.snowy = out.plain;
  const std::uint32_t seed = pal.grainSeed * 7919u + 3u;
  const float strata = std::clamp(pal.strata, 0.0f, 2.5f);
  const bool mossy = pal.moss.g > pal.moss.r;
  const bool bedded = strata > 0.3f;
  // Bedded rock breaks into blocks wider than tall, laid in courses; massive rock into rounder
  // ones. An even number of courses keeps the brickwork's offset whole across the repeat.
  // Columnar rock stands in tall, narrow columns, each course offset by half a column so the
  // joints meet as a honeycomb's do.
  const bool columns = pal.blockShape > 0 && pal.blockShape < 0.8f;
  const bool coursed = bedded && !columns;
  float cellW = bedded ? 1.05f + 0.3f * strata : 1.25f;
  float cellTall = bedded ? 0.95f - 0.17f * strata : 1.15f;
  if (pal.blockShape > 0) {
    cellW = std::sqrt(1.1f * pal.blockShape);
    cellTall = std::sqrt(1.1f / pal.blockShape);
  }
  const int rows = std::max(2, 2 * static_cast<int>(std::lround(tall / cellTall * 0.5f)));
  const float cellH = tall / static_cast<float>(rows);
  // Whole blocks across as well: the ground wears the picture side by side, far past the wall.
  const int cols = std::max(1, static_cast<int>(std::lround(across / cellW)));
  cellW = across / static_cast<float>(cols);
  const float jitterX = columns ? 0.2f : 0.85f, jitterY = coursed ? 0.3f : (columns ? 0.9f : 0.8f);
  // A noise of about `perMetre` cells a metre, repeating with the picture both ways.
  auto tiledStretched = [tall, across](float x, float y, float acrossPerMetre, float upPerMetre, std::uint32_t s) {
    const int up = std::max(1, static_cast<int>(std::lround(upPerMetre * tall)));
    const int side = std::max(1, static_cast<int>(std::lround(acrossPerMetre * across)));
    return Noise(x * static_cast<float>(side) / across, y * static_cast<float>(up) / tall, s, up, side);
  };
  auto tiled = [&tiledStretched](float x, float y, float perMetre, std::uint32_t s) {
    return tiledStretched(x, y, perMetre, perMetre, s);
  };
  auto wrapRow = [rows](int j) { return ((j % rows) + rows) % rows; };
  auto wrapColumn = [cols](int i) { return ((i % cols) + cols) % cols; };
  const Color stain = Mix(Scaled(pal.faceDark, 0.72f), pal.crevice, 0.25f);
  const Color mossDeep = Mix(Scaled(pal.moss, 0.7f), pal.faceDark, 0.2f);

  // The slow fields vary little over a few pixels: worked out on a coarser grid and blended
  // between its points, which makes the painting several times quicker.
  enum Field { kWarpX, kWarpY, kFineX, kFineY, kBroad, kStreak, kPatch, kDrift, kGrain, kFields };
  constexpr int kStep = 4;
  const int gw = width / kStep + 2, gh = height / kStep + 2;
  std::vector<float> grid(static_cast<std::size_t>(gw) * gh * kFields);
  auto xAt = [&](float px) { return ((px + 0.5f) / static_cast<float>(width) - 0.5f) * across; };
  // Images run from the top down; the wall's y runs up.
  auto yAt = [&](float py) { return (1 - (py + 0.5f) / static_cast<float>(height)) * tall; };
  for (int gy = 0; gy < gh; ++gy)
    for (int gx = 0; gx < gw; ++gx) {
      const float x = xAt(static_cast<float>(gx * kStep)), y = yAt(static_cast<float>(gy * kStep));
      float* f = &grid[(static_cast<std::size_t>(gy) * gw + gx) * kFields];
      f[kWarpX] = tiled(x, y, 0.9f, seed + 12) - 0.5f;
      f[kWarpY] = tiled(x, y, 0.9f, seed + 13) - 0.5f;
      f[kFineX] = tiled(x, y, 3.5f, seed + 14) - 0.5f;
      f[kFineY] = tiled(x, y, 3.5f, seed + 15) - 0.5f;
      f[kBroad] = tiled(x, y, 0.35f, seed + 3) * 0.6f + tiled(x, y, 1.1f, seed + 4) * 0.4f;
      // Water has run down from the cracks: dark streaks, long upward, narrow across.
      f[kStreak] = SmoothStep(0.58f, 0.9f, tiledStretched(x, y, 3.2f, 0.15f, seed + 7)) *
                   (0.4f + 0.6f * tiled(x, y, 0.5f, seed + 8));
      f[kPatch] = mossy ? tiled(x, y, 0.8f, seed + 9) : 0;
      f[kDrift] = withSnow ? tiled(x, y, 0.7f, seed + 16) : 0;
      f[kGrain] = tiled(x, y, 9, seed + 10);
    }
  float slow[kFields];
  auto blend = [&](int px, int py) {
    const int gx = px / kStep, gy = py / kStep;
    const float tx = static_cast<float>(px % kStep) / kStep, ty = static_cast<float>(py % kStep) / kStep;
    const float* a = &grid[(static_cast<std::size_t>(gy) * gw + gx) * kFields];
    const float* b = a + kFields;
    const float* c = a + static_cast<std::size_t>(gw) * kFields;
    const float* d = c + kFields;
    for (int k = 0; k < kFields; ++k)
      slow[k] = (a[k] + (b[k] - a[k]) * tx) * (1 - ty) + (c[k] + (d[k] - c[k]) * tx) * ty;
  };

  struct Candidate {
    Vec2 centre;
    int i, j;
  };
  Candidate near[9];
  int nearX = 0, nearY = 0;
  bool first = true;
  for (int py = 0; py < height; ++py) {
    const float y = yAt(static_cast<float>(py));
    for (int px = 0; px < width; ++px) {
      const float x = xAt(static_cast<float>(px));
      blend(px, py);

      // The blocks: the nearest two jittered centres, in cell units, the plane warped first so
      // the joints wander as broken rock's do.
      const float wx = slow[kWarpX], wy = slow[kWarpY], fx = slow[kFineX], fy = slow[kFineY];
      const float gx = x / cellW + wx * (columns ? 0.25f : 0.7f) + fx * 0.12f,
                  gy = y / cellH + wy * (coursed ? 0.35f : 0.7f) + fy * 0.12f;
      const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
      float d1 = 1e9f, d2 = 1e9f;
      Vec2 c1{}, c2{};
      int i1 = 0, j1 = 0, i2 = 0, j2 = 0;
      if (first || ix != nearX || iy != nearY) {
        first = false;
        // Neighbouring pixels mostly share their cell: its nine candidates are kept.
        nearX = ix, nearY = iy;
        for (int k = 0; k < 9; ++k) {
          const int i = ix + k % 3 - 1, j = iy + k / 3 - 1, iw = wrapColumn(i), jw = wrapRow(j);
          const float shift = (coursed || columns) && (jw & 1) ? 0.5f : 0.0f;
          near[k] = {{static_cast<float>(i) + shift + 0.5f + (Hash(iw, jw, seed) - 0.5f) * jitterX,
                      static_cast<float>(j) + 0.5f + (Hash(iw, jw, seed + 1) - 0.5f) * jitterY},
                     iw,
                     jw};
        }
      }
      for (const Candidate& k : near) {
        const float dx = gx - k.centre.x, dy = gy - k.centre.y, d = dx * dx + dy * dy;
        if (d < d1) {
          d2 = d1, c2 = c1, i2 = i1, j2 = j1;
          d1 = d, c1 = k.centre, i1 = k.i, j1 = k.j;
        } else if (d < d2) {
          d2 = d, c2 = k.centre, i2 = k.i, j2 = k.j;
        }
      }
      // Distance in metres to the boundary between the two blocks.
      Vec2 n{c2.x - c1.x, c2.y - c1.y};
      const float nl = std::sqrt(n.x * n.x + n.y * n.y);
      n = {n.x / nl, n.y / nl};
      const float e = ((c1.x + c2.x) * 0.5f - gx) * n.x + ((c1.y + c2.y) * 0.5f - gy) * n.y;
      const float metres = e / std::sqrt((n.x / cellW) * (n.x / cellW) + (n.y / cellH) * (n.y / cellH));
      // Toward the neighbour, in metres: a block's edge facing the sun is lit, the one under it
      // in shadow.
      Vec2 toward{n.x * cellW, n.y * cellH};
      const float tl = std::sqrt(toward.x * toward.x + toward.y * toward.y);
      const float facing = (toward.x * kSun.x + toward.y * kSun.y) / tl;
      const bool bedding = coursed && std::abs(toward.y) > 1.6f * std::abs(toward.x);
      // Between columns the joints run unbroken; across a column most are hairlines.
      const bool upright = columns && std::abs(toward.x) > 0.5f * std::abs(toward.y);
      const int ka = std::min(i1 * 977 + j1, i2 * 977 + j2), kb = std::max(i1 * 977 + j1, i2 * 977 + j2);
      const float joint = Hash(ka, kb, seed + 5);
      // Many joints are only hairlines: the blocks they part read as one bigger, irregular one.
      const float strength = bedding || upright ? 1.0f : (joint > (columns ? 0.7f : 0.45f) ? 1.0f : 0.12f);
      const float crackHalf = 0.008f + 0.024f * joint * joint;
      const float crack = (1 - SmoothStep(crackHalf * 0.5f, crackHalf * 1.6f, metres)) * strength;
      const float lip = facing * (1 - SmoothStep(crackHalf, crackHalf + 0.09f, metres)) * strength;

      // Each block its own facet: a tone, and a slope that brightens it toward the sun.
      const float tone = Hash(i1, j1, seed + 2);
      const float slope =
          ((gx - c1.x) * cellW * kSun.x + (gy - c1.y) * cellH * kSun.y) / std::max(cellW, cellH) * 0.28f;
      const float broad = slow[kBroad];
      float shade = 0.28f + 0.32f * tone + 0.4f * broad;
      if (coursed) shade -= 0.22f * std::min(strata, 1.5f) * (Hash(0, j1, seed + 6) - 0.4f);
      Color col = Mix(pal.faceDark, pal.face, shade);
      float light = 0.9f + slope + 0.1f * (tone - 0.5f);
      light *= 1 + 0.3f * lip;

      const float streak = slow[kStreak];
      col = Mix(col, stain, streak * (mossy ? 0.4f : 0.55f));
      if (mossy) {
        // Moss in the damp: in the cracks and in patches where the water runs.
        const float patch = SmoothStep(0.5f, 0.8f, slow[kPatch] * 0.8f + streak * 0.25f);
        const float inCrack = (1 - SmoothStep(crackHalf, crackHalf + 0.1f, metres)) * strength;
        col = Mix(col, Mix(mossDeep, pal.moss, tone * 0.6f), patch * (0.25f + 0.6f * inCrack));
      }
      // Fine grain, then the cracks themselves, darkest.
      const float grain = slow[kGrain] * 0.6f + Hash(px, py, seed + 11) * 0.4f;
      light *= 0.9f + 0.2f * grain;
      col = Scaled(col, light);
      auto put = [&](Image& image, Color c) {
        std::uint8_t* p = image.Pixel(px, py);
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
        p[3] = 255;
      };
      put(out.plain, Mix(col, pal.crevice, crack * 0.9f));
      if (withSnow) {
        // Snow lies on the blocks' tops and in drifts, the steep rock showing through.
        const float onTop =
            toward.y > 0.5f * tl ? (1 - SmoothStep(crackHalf + 0.06f, crackHalf + 0.2f + 0.2f * broad, metres)) : 0;
        const float drift = SmoothStep(0.52f, 0.66f, slow[kDrift] * 0.7f + tone * 0.3f);
        const float cover = std::max(onTop * strength, drift) * (0.85f + 0.15f * grain);
        const Color snowy = Mix(col, Scaled(pal.snow, 0.9f + 0.1f * grain + 0.06f * slope), cover);
        put(out.snowy, Mix(snowy, pal.crevice, crack * 0.6f));
      }
    }
  }
  return out;
}

WallShape::WallShape(const Mesh& wall, float foot) {
  if (wall.vertices.empty()) return;
  // A grid of vertices: the bottom row is the run of vertices at the first one's height.
  std::size_t stride = 1;
  while (stride < wall.vertices.size() && wall.vertices[stride].y == wall.vertices[0].y) ++stride;
  const std::size_t rows = wall.vertices.size() / stride;
  // Vertices no triangle uses lie inside a stretch broken open onto the sky. Off the chipped
  // sides and below the crest the grid is even: its middle columns and first rows give its step.
  unused_.assign(wall.vertices.size(), 1);
  for (std::uint32_t i : wall.Triangles())
    if (i < unused_.size()) unused_[i] = 0;
  if (std::find(unused_.begin(), unused_.end(), 1) == unused_.end() || stride < 3 || rows < 2) {
    unused_.clear();
  } else {
    const std::size_t mid = stride / 2;
    stride_ = stride;
    step_ = {wall.vertices[mid + 1].x - wall.vertices[mid].x, wall.vertices[mid + stride].y - wall.vertices[mid].y};
    origin_ = {wall.vertices[mid].x - static_cast<float>(mid) * step_.x, wall.vertices[mid].y + foot};
  }
  for (std::size_t r = 0; r < rows; ++r) {
    const Vec3 a = wall.vertices[r * stride], b = wall.vertices[r * stride + stride - 1];
    left_.push_back({a.x, a.y + foot});
    right_.push_back({b.x, b.y + foot});
  }
  for (std::size_t c = 0; c < stride; ++c) {
    const Vec3 v = wall.vertices[(rows - 1) * stride + c];
    crest_.push_back({v.x, v.y + foot});
  }
}

float WallShape::Inside(float x, float y) const {
  if (crest_.empty()) return -1;
  if (!unused_.empty() && step_.x > 0 && step_.y > 0) {
    const long c = std::lround((x - origin_.x) / step_.x), r = std::lround((y - origin_.y) / step_.y);
    const auto at = static_cast<std::size_t>(r) * stride_ + static_cast<std::size_t>(c);
    if (c >= 0 && r >= 0 && static_cast<std::size_t>(c) < stride_ && at < unused_.size() && unused_[at]) return -1;
  }
  // Piecewise linear through the corners, held level past the ends.
  auto along = [](const std::vector<Vec2>& line, float t, bool byX) {
    auto key = [byX](Vec2 p) { return byX ? p.x : p.y; };
    auto value = [byX](Vec2 p) { return byX ? p.y : p.x; };
    if (t <= key(line.front())) return value(line.front());
    for (std::size_t i = 1; i < line.size(); ++i)
      if (t <= key(line[i])) {
        const float span = key(line[i]) - key(line[i - 1]);
        const float f = span > 0 ? (t - key(line[i - 1])) / span : 1;
        return value(line[i - 1]) + (value(line[i]) - value(line[i - 1])) * f;
      }
    return value(line.back());
  };
  return std::min({x - along(left_, y, false), along(right_, y, false) - x, along(crest_, x, true) - y,
                   y - left_.front().y});
}

Mesh WallSnow(const Mesh& wall, const RockPalette& pal, float foot) {
  Mesh snow;
  const std::vector<std::uint32_t>& tris = wall.Triangles();
  std::vector<std::uint32_t> kept;
  // The snowy picture fades in over the first metres above the snow line.
  auto amount = [&](std::uint32_t i) { return std::clamp((wall.vertices[i].y + foot - pal.snowLine + 1) / 7.0f, 0.0f, 1.0f); };
  std::vector<std::int64_t> remap(wall.vertices.size(), -1);
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    if (amount(tris[t]) <= 0 && amount(tris[t + 1]) <= 0 && amount(tris[t + 2]) <= 0) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t i = tris[t + k];
      if (remap[i] < 0) {
        remap[i] = static_cast<std::int64_t>(snow.vertices.size());
        snow.vertices.push_back(wall.vertices[i]);
        if (i < wall.normals.size()) snow.normals.push_back(wall.normals[i]);
        if (i < wall.uv.size()) snow.uv.push_back(wall.uv[i]);
        Color c = i < wall.colors.size() ? wall.colors[i] : Color{1, 1, 1, 1};
        c.a = amount(i);
        snow.colors.push_back(c);
      }
      kept.push_back(static_cast<std::uint32_t>(remap[i]));
    }
  }
  if (snow.normals.size() != snow.vertices.size()) snow.normals.clear();
  if (snow.uv.size() != snow.vertices.size()) snow.uv.clear();
  snow.SetTriangles(std::move(kept));
  snow.RecalculateBounds();
  return snow;
}

}  // namespace crux::rockmesh
