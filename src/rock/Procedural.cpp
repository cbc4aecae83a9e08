/*
 * Builds meshes and a texture from formulas and an integer hash, reading no asset. Hash feeds
 * ValueNoise, which feeds Fbm, and BuildRockFace turns sums of these into depth and colour;
 * BuildRockTexture calls Hash through its own wrapping lattice so that the tile repeats.
 * BuildClimberBody places one BuildCapsule per body part, bakes it into the rest pose and stores
 * that pose's inverse, which SkinMatrices later combines with the part's current transform.
 * Nothing is kept between calls, so equal arguments give equal results.
 */
#include "common/Math.h"
#include "rock/Procedural.h"

#include <algorithm>
#include <cmath>

namespace crux::procedural {

using namespace crux::gfx;

namespace {


// Lattice noise from an integer hash: the same rock for the same seed on every machine.
float Hash(int x, int y, std::uint32_t seed) {
  // Negative lattice coordinates are fine: the cast wraps them modulo 2^32, and unsigned products
  // overflow without undefined behaviour. Each input has its own multiplier, so x and y are not
  // interchangeable.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Keeps the low 24 bits, which a float holds exactly, and divides by their largest value: the
  // result runs from 0 to 1, both ends included.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Eases 0..1 with zero slope at both ends, so neighbouring lattice cells join without a crease:
// 0.25 becomes 0.15625, 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Blends the hashes at the four corners of the cell around (x, y), first along x, then along y, so
// the result stays within 0..1.
float ValueNoise(float x, float y, std::uint32_t seed) {
  // A plain cast would round towards zero. With floor, x = -0.25 gives cell -1 and fraction 0.75
  // instead of cell 0 and a negative fraction.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = Smooth(x - static_cast<float>(xi)), fy = Smooth(y - static_cast<float>(yi));
  float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Sums five layers of noise, each about twice as fine and half as strong as the one before.
// Dividing by the summed weights (0.96875) keeps the result within 0..1, which the callers' folds
// around 0.5 rely on.
float Fbm(float x, float y, std::uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int octave = 0; octave < 5; ++octave) {
    // A seed of its own for each layer; with a shared one the layers would repeat one pattern at
    // different sizes.
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u) * amplitude;
    total += amplitude;
    x *= 2.03f, y *= 2.03f;
    amplitude *= 0.5f;
  }
  return sum / total;
}

// A t outside 0..1 yields one of the two colours instead of overshooting. Alpha is blended too.
Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Front faces wind clockwise as the camera sees them, which makes cross(b - a, c - a) point
// out of the surface: turn any triangle that points into the body.
template <typename Inside>
void OrientOutwards(Mesh& mesh, std::vector<std::uint32_t>& tris, Inside inside) {
  // Takes whole index triples and turns one by swapping two corners in place. `inside` maps a
  // triangle's centre to a point within the body, so the centre minus that point is the outward
  // direction.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec3 a = mesh.vertices[tris[i]], b = mesh.vertices[tris[i + 1]], c = mesh.vertices[tris[i + 2]];
    Vec3 centre = (a + b + c) * (1.0f / 3);
    if (Dot(Cross(b - a, c - a), centre - inside(centre)) < 0) std::swap(tris[i + 1], tris[i + 2]);
  }
}

}  // namespace

// Lays (cols + 1) x (rows + 1) vertices row by row from the bottom, moves each towards the camera
// by its noise, then cuts every quad into two triangles. The default 50 x 50 makes 2601 vertices.
Mesh BuildRockFace(const RockFaceDef& def) {
  Mesh mesh;
  // At least one quad each way, since both counts are divisors below.
  int cols = std::max(1, def.columns), rows = std::max(1, def.rows);
  float dy = def.height / static_cast<float>(rows);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      float y = static_cast<float>(r) * dy;
      // The outline wanders a little, and the face bulges towards the camera in the middle, so
      // the light rounds it off at its edges like a pillar of rock.
      float profile = 0.86f + 0.14f * Fbm(3.1f, y * 0.45f, def.seed + 3);
      float across = static_cast<float>(c) / static_cast<float>(cols) * 2 - 1;  // -1..1
      // profile lies in 0.86..1, so the wall can narrow but not outgrow def.width: at width 6 the
      // half-width stays between 2.58 and 3.
      float x = across * def.width * 0.5f * profile;
      float broad = Fbm(x * 0.45f, y * 0.45f, def.seed);
      // Folds the noise at its middle: 0.5 becomes a crest of 1, while 0 and 1 both become 0. That
      // makes sharp ridges out of smooth hills.
      float ridged = 1 - std::abs(Fbm(x * 1.1f, y * 1.1f, def.seed + 7) * 2 - 1);
      float grain = Fbm(x * 2.6f, y * 2.6f, def.seed + 11);
      // The eighth power leaves thin layers: a sine of 0.9 still gives 0.43, but 0.5 only 0.004.
      // Adding broad to the angle bends the layers with the large shapes.
      float strata = std::pow(std::abs(std::sin(y * 1.4f + broad * 4.0f)), 8.0f);
      float bump = broad * 0.55f + ridged * ridged * 0.25f + grain * 0.2f + strata * 0.12f;
      float bulge = (1 - across * across) * def.width * 0.08f;
      // bump reaches at most 1.12, so the default relief of 0.45 moves a vertex up to 1.008
      // towards -z; the bulge adds up to 0.48 at width 6 and nothing at the side edges.
      mesh.vertices.push_back({x, y, -bump * def.relief * 2.0f - bulge});
      mesh.uv.push_back({x * 0.6f, y * 0.6f});
      float shade = std::clamp(0.15f + bump * 0.95f, 0.0f, 1.0f);
      Color tint = Mix(def.dark, def.light, shade);
      // A few greyer bands, as weathered rock has.
      float band = ValueNoise(0.5f, y * 0.6f, def.seed + 31);
      // Noise up to 0.55 adds no grey, and the strongest band mixes in 0.45 * 1.6 = 0.72 of it.
      // The noise is sampled at a fixed x, so a band crosses the whole row.
      mesh.colors.push_back(Mix(tint, Color{0.55f, 0.54f, 0.55f, 1}, std::max(0.0f, band - 0.55f) * 1.6f));
    }
  std::vector<std::uint32_t> tris;
  tris.reserve(static_cast<std::size_t>(cols) * rows * 6);
  auto at = [&](int c, int r) { return static_cast<std::uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Bottom left, top left, top right is clockwise seen from -z, so the cross product points at
      // the camera and no reorienting pass is needed.
      std::uint32_t bl = at(c, r), br = at(c + 1, r), tr = at(c + 1, r + 1), tl = at(c, r + 1);
      tris.insert(tris.end(), {bl, tl, tr, bl, tr, br});
    }
  mesh.SetTriangles(std::move(tris));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  return mesh;
}

// Makes a sphere row by row from the top and splits it at the equator, moving the halves apart by
// halfLength each way. halfLength must not be negative: the clamp used for orienting needs its low
// bound at or below its high one. At 0 the result is a plain sphere.
Mesh BuildCapsule(float radius, float halfLength, int segments, int rings, Color color) {
  Mesh mesh;
  segments = std::max(3, segments);
  rings = std::max(2, rings) & ~1;  // an even count puts a ring at the equator to stretch
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    float y = std::cos(phi) * radius, ring = std::sin(phi) * radius;
    float offset = r <= rings / 2 ? halfLength : -halfLength;
    // The equator row is written twice, once at each end of the cylinder; the quads between the
    // two copies are its wall.
    for (int pass = 0; pass < (r == rings / 2 ? 2 : 1); ++pass) {
      float o = pass == 0 ? offset : -halfLength;
      // The last column repeats the first one's position, because the seam needs u = 0 on one side
      // and u = 1 on the other.
      for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        // The sphere's own normal, unaffected by the stretch; at the equator it is horizontal,
        // which also suits the cylinder.
        Vec3 n{std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi)};
        mesh.vertices.push_back({std::cos(theta) * ring, y + o, std::sin(theta) * ring});
        mesh.normals.push_back(n);
        mesh.uv.push_back({static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / rings});
        mesh.colors.push_back(color);
      }
    }
  }
  // Counted from the vertices because the doubled equator adds a row: 8 rings give 10 rows, not 9.
  int rowsOfVertices = static_cast<int>(mesh.vertices.size()) / (segments + 1);
  std::vector<std::uint32_t> tris;
  for (int r = 0; r + 1 < rowsOfVertices; ++r)
    for (int s = 0; s < segments; ++s) {
      auto v = [&](int rr, int ss) { return static_cast<std::uint32_t>(rr * (segments + 1) + ss); };
      tris.insert(tris.end(), {v(r, s), v(r + 1, s), v(r + 1, s + 1), v(r, s), v(r + 1, s + 1), v(r, s + 1)});
    }
  // Degenerate triangles at the poles have no direction; the test leaves them be.
  OrientOutwards(mesh, tris, [halfLength](Vec3 p) { return Vec3{0, std::clamp(p.y, -halfLength, halfLength), 0}; });
  mesh.SetTriangles(std::move(tris));
  mesh.RecalculateBounds();
  return mesh;
}

// Turns a table of joint pairs into one skinned mesh. A part's index in the table is also its bone
// index and its place in restPose, restParts and bindposes, so reordering the table means
// reordering whatever poses those bones.
ClimberBody BuildClimberBody(const ClimberLook& look) {
  // Joints of a climber facing the rock (+z), arms up and out, legs apart: 1.8 units tall.
  const Vec3 chest{0, 1.38f, 0}, waist{0, 1.08f, 0};
  const Vec3 lShoulder{-0.19f, 1.44f, 0}, lElbow{-0.40f, 1.62f, 0}, lWrist{-0.50f, 1.86f, 0}, lTip{-0.52f, 1.98f, 0};
  const Vec3 lHip{-0.10f, 0.90f, 0}, lKnee{-0.20f, 0.56f, -0.04f}, lAnkle{-0.24f, 0.20f, 0},
      lToe{-0.25f, 0.16f, -0.14f};
  auto mirror = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
  struct Part {
    Vec3 from, to;
    float radius;
    Color color;
  };
  const Part parts[kBodyPartCount] = {
      {{-0.07f, 0.97f, 0}, {0.07f, 0.97f, 0}, 0.15f, look.trousers},  // pelvis
      {waist, chest, 0.17f, look.shirt},                              // spine
      {lShoulder, lElbow, 0.065f, look.shirt},
      {lElbow, lWrist, 0.055f, look.skin},
      {lWrist, lTip, 0.06f, look.skin},
      {mirror(lShoulder), mirror(lElbow), 0.065f, look.shirt},
      {mirror(lElbow), mirror(lWrist), 0.055f, look.skin},
      {mirror(lWrist), mirror(lTip), 0.06f, look.skin},
      {{0, 1.60f, 0}, {0, 1.66f, 0}, 0.125f, look.helmet},  // head
      {lHip, lKnee, 0.085f, look.trousers},
      {lKnee, lAnkle, 0.07f, look.trousers},
      {lAnkle, lToe, 0.06f, look.shoes},
      {mirror(lHip), mirror(lKnee), 0.085f, look.trousers},
      {mirror(lKnee), mirror(lAnkle), 0.07f, look.trousers},
      {mirror(lAnkle), mirror(lToe), 0.06f, look.shoes},
  };
  ClimberBody body;
  std::vector<std::uint32_t> tris;
  for (int p = 0; p < kBodyPartCount; ++p) {
    const Part& part = parts[p];
    // Each part's bone runs along its own y from one joint to the next; the capsule's round
    // ends overlap the neighbours' so the limbs read as joined.
    Vec3 axis = part.to - part.from;
    float length = Length(axis);
    // Two coincident joints have no direction; the part then stands upright instead of dividing by
    // zero.
    Vec3 dir = length > 0 ? axis * (1 / length) : Vec3{0, 1, 0};
    // The cross product is the axis that turns +y onto dir, and its length is the sine of the
    // angle. For the pelvis, dir = +x gives the axis -z and 90 degrees. Near zero length there is
    // no usable axis: the part is then left alone, or flipped about z if it points down.
    Vec3 side = Cross({0, 1, 0}, dir);
    float sin = Length(side), cos = Dot(Vec3{0, 1, 0}, dir);
    Quat q = sin > 1e-5f ? Quat::AngleAxis(std::atan2(sin, cos) * 180 / kPi, side)
                         : (cos < 0 ? Quat::AngleAxis(180, {0, 0, 1}) : Quat{});
    const Vec3 centre = (part.from + part.to) * 0.5f;
    Mat4 pose = Mat4::TRS(centre, q, {1, 1, 1});
    body.restPose.push_back(pose);
    body.restParts.push_back({centre, q});
    // The inverse of the rest pose cancels that pose while the part is at rest, so the mesh then
    // appears exactly as built.
    body.mesh.bindposes.push_back(pose.RigidInverse());
    Mesh capsule = BuildCapsule(part.radius, std::max(0.0f, length * 0.5f), 12, 8, part.color);
    // Taken before this capsule's vertices are appended: its indices start at 0 and must be
    // shifted past the earlier parts.
    auto base = static_cast<std::uint32_t>(body.mesh.vertices.size());
    for (std::size_t i = 0; i < capsule.vertices.size(); ++i) {
      body.mesh.vertices.push_back(pose.TransformPoint(capsule.vertices[i]));
      body.mesh.normals.push_back(pose.TransformVector(capsule.normals[i]));
      body.mesh.uv.push_back(capsule.uv[i]);
      body.mesh.colors.push_back(capsule.colors[i]);
      body.mesh.boneWeights.push_back({.bone = {static_cast<std::uint8_t>(p), 0, 0, 0}, .weight = {1, 0, 0, 0}});
    }
    for (std::uint32_t index : capsule.Triangles()) tris.push_back(base + index);
  }
  body.mesh.SetTriangles(std::move(tris));
  body.mesh.RecalculateBounds();
  return body;
}

Image BuildRockTexture(int size, std::uint32_t seed) {
  Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  const float cells = 8;  // lattice cells across the tile; a whole number keeps it seamless
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size) * cells,
            v = static_cast<float>(y) / static_cast<float>(size) * cells;
      // Tileable noise: lattice coordinates wrap at `cells`.
      auto wrapped = [&](float fx, float fy, float scale, std::uint32_t s) {
        // 8 cells times scale, so the scales used here give 8, 16, 32 or 64. The product must stay
        // whole, or the edges of the tile would not meet.
        int period = static_cast<int>(cells * scale);
        fx *= scale, fy *= scale;
        int xi = static_cast<int>(std::floor(fx)), yi = static_cast<int>(std::floor(fy));
        float tx = Smooth(fx - static_cast<float>(xi)), ty = Smooth(fy - static_cast<float>(yi));
        auto h = [&](int a, int b) {
          // The remainder of a negative number is negative in C++, hence the added period: with a
          // period of 16, cell -1 becomes 15. Negative cells do occur, where bend shifts u below
          // 0.
          return Hash(((a % period) + period) % period, ((b % period) + period) % period, s);
        };
        float a = h(xi, yi), b = h(xi + 1, yi), c = h(xi, yi + 1), d = h(xi + 1, yi + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
      };
      // Stone rather than clay: the broad mottling kept faint, a crystal grain over it, bands of
      // bedding that bend a little, and thin sharp cracks with a lit lip on one side.
      float n = wrapped(u, v, 1, seed) * 0.35f + wrapped(u, v, 2, seed + 1) * 0.25f +
                wrapped(u, v, 4, seed + 2) * 0.2f + wrapped(u, v, 8, seed + 3) * 0.2f;
      const float grain = Hash(x % size, y % size, seed + 31) - 0.5f;
      const float bend = wrapped(u, v, 1, seed + 5) - 0.5f;
      // Three full waves over the tile's height, so the bottom row continues into the top one;
      // bend itself wraps and shifts the phase by up to 0.3 of a wave.
      const float bedding =
          std::sin(2.0f * kPi * (static_cast<float>(y) / static_cast<float>(size) * 3.0f + bend * 0.6f));
      // Distance of the noise from its middle level. The contour where it is 0 forms a thin
      // winding line, and the crack fades out by 1 / 40 = 0.025 from it.
      const float ridge = std::abs(wrapped(u + bend * 0.5f, v, 2, seed + 9) - 0.5f);
      const float crack = 1 - std::min(1.0f, ridge * 40);
      const float lip = ridge > 0.03f && ridge < 0.06f && wrapped(u, v, 2, seed + 9) > 0.5f ? 1.0f : 0.0f;
      // The terms can add up to more than 1, and converting a float above 255 to a byte is
      // undefined, so the clamp has to come first.
      float value = std::clamp(0.8f + (n - 0.5f) * 0.3f + grain * 0.14f + bedding * 0.045f - crack * 0.3f + lip * 0.06f,
                               0.0f, 1.0f);
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(value * 255);
      p[3] = 255;
    }
  return image;
}

// Multiplied right to left: the bind pose takes a vertex from the rest pose into its part's own
// space, then partToWorld places it. Extra entries in the longer span are ignored. `out` must not
// back either span, since resizing may move its storage.
void SkinMatrices(std::span<const Mat4> partToWorld, std::span<const Mat4> bindposes, std::vector<Mat4>& out) {
  out.resize(std::min(partToWorld.size(), bindposes.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = partToWorld[i] * bindposes[i];
}

}  // namespace crux::procedural
