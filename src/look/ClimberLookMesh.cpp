#include "look/ClimberLookMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/Math.h"
#include "look/ClimberLookShade.h"
#include "platform/Log.h"
#include "platform/SkinnedMeshRenderer.h"

namespace crux {

using gfx::BoneWeight;
using gfx::Color;
using gfx::Mat4;
using gfx::Mesh;

namespace {

constexpr int kSegments = 16;  // around every piece

float Smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1}; }

BoneWeight Rigid(BodyPart p) { return {.bone = {static_cast<std::uint8_t>(p), 0, 0, 0}, .weight = {1, 0, 0, 0}}; }

BoneWeight Blend(BodyPart a, BodyPart b, float towardB) {
  if (towardB <= 0) return Rigid(a);
  if (towardB >= 1) return Rigid(b);
  return {.bone = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), 0, 0},
          .weight = {1 - towardB, towardB, 0, 0}};
}

// x^e keeping the sign: exponents under 1 square a round shape off.
float SignPow(float x, float e) { return std::copysign(std::pow(std::fabs(x), e), x); }

// An axis through a piece and two directions across it.
struct Frame {
  Vec3 origin;
  Vec3 axis{0, 1, 0};
  Vec3 side{1, 0, 0};
  Vec3 depth{0, 0, 1};
};

// Along the axis from `a` to `b`, `side` kept as close to x as the axis allows.
Frame FrameBetween(Vec3 a, Vec3 b) {
  const Vec3 d = Normalized(b - a);
  Vec3 depth{0, 0, 1};
  if (std::fabs(Dot(d, depth)) > 0.9f) depth = {0, 1, 0};
  const Vec3 side = Normalized(Cross(d, depth));
  return {a, d, side, Cross(side, d)};
}

// Tilted about x by `degrees`: the axis leans toward -z (the back) for positive angles.
Frame Tilted(Vec3 origin, float degrees) {
  const float t = degrees * kPi / 180;
  return {origin, {0, std::cos(t), -std::sin(t)}, {1, 0, 0}, {0, std::sin(t), std::cos(t)}};
}

struct Ring {
  float s = 0;           // along the axis
  float rx = 0, rz = 0;  // half sizes across, along side and depth
  Color color;
  float squareness = 1;  // the cross-section's exponent, 1 round
};

// Colour by position along a piece: a base and intervals over it, later ones on top. Ring lists
// get two rings at every edge, so colours change crisply where clothes end.
struct Bands {
  Color base;
  struct Band {
    float from, to;
    Color color;
  };
  std::vector<Band> bands;

  Color At(float s) const {
    Color c = base;
    for (const Band& b : bands)
      if (s >= b.from && s < b.to) c = b.color;
    return c;
  }
  void Apply(std::vector<Ring>& rings) const {
    std::vector<float> edges;
    for (const Band& b : bands) edges.insert(edges.end(), {b.from, b.to});
    for (float e : edges) {
      for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring& a = rings[i];
        const Ring& b = rings[i + 1];
        if (!(a.s < e && e < b.s)) continue;
        const float t = (e - a.s) / (b.s - a.s);
        Ring mid{e, a.rx + (b.rx - a.rx) * t, a.rz + (b.rz - a.rz) * t, {}, a.squareness};
        rings.insert(rings.begin() + static_cast<std::ptrdiff_t>(i) + 1, {mid, mid});
        break;
      }
    }
    // The first ring of a pair at an edge takes the colour below it, the second the one above.
    for (std::size_t i = 0; i < rings.size(); ++i) {
      const bool lowerOfPair = i + 1 < rings.size() && rings[i + 1].s == rings[i].s;
      rings[i].color = At(lowerOfPair ? rings[i].s - 1e-5f : rings[i].s);
    }
  }
};

class BodyBuilder {
 public:
  explicit BodyBuilder(Mesh& mesh) : mesh_(mesh) {}

  // Rings across the frame's axis, joined into one closed surface; `weight` skins each vertex.
  void Lathe(const Frame& f, const std::vector<Ring>& rings, const std::function<BoneWeight(Vec3)>& weight) {
    if (rings.size() < 2) return;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    const auto at = [&](std::size_t i, float theta) {
      const Ring& r = rings[i];
      const float c = SignPow(std::cos(theta), r.squareness), s = SignPow(std::sin(theta), r.squareness);
      return f.origin + f.axis * r.s + f.side * (r.rx * c) + f.depth * (r.rz * s);
    };
    for (std::size_t i = 0; i < rings.size(); ++i) {
      // The nearest rings that stand apart from this one, for the slope along the axis.
      std::size_t lo = i, hi = i;
      while (lo > 0 && rings[lo].s == rings[i].s) --lo;
      while (hi + 1 < rings.size() && rings[hi].s == rings[i].s) ++hi;
      for (int k = 0; k < kSegments; ++k) {
        const float theta = 2 * kPi * static_cast<float>(k) / kSegments;
        const Vec3 p = at(i, theta);
        const Vec3 around = at(i, theta + 0.01f) - at(i, theta - 0.01f);
        const Vec3 along = at(hi, theta) - at(lo, theta);
        Vec3 n = Cross(around, along);
        const Vec3 out = p - (f.origin + f.axis * rings[i].s);
        if (Length(n) < 1e-9f) n = Length(out) > 1e-6f ? out : (i == 0 ? f.axis * -1.0f : f.axis);
        if (Dot(n, out) < 0 || (Length(out) < 1e-6f && Dot(n, i == 0 ? f.axis * -1.0f : f.axis) < 0)) n = n * -1.0f;
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(Normalized(n));
        mesh_.colors.push_back(rings[i].color);
        mesh_.boneWeights.push_back(weight(p));
      }
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
      if (rings[i].s == rings[i + 1].s && rings[i].rx == rings[i + 1].rx && rings[i].rz == rings[i + 1].rz) continue;
      for (int k = 0; k < kSegments; ++k) {
        const auto v = [&](std::size_t r, int kk) {
          return base + static_cast<std::uint32_t>(r * kSegments + static_cast<std::size_t>(kk % kSegments));
        };
        Triangle(v(i, k), v(i + 1, k), v(i + 1, k + 1));
        Triangle(v(i, k), v(i + 1, k + 1), v(i, k + 1));
      }
    }
  }

  // An ellipsoid, or with squareness under 1 a rounded box, with colour bands up its axis.
  void Blob(const Frame& f, Vec3 radii, const Bands& bands, const std::function<BoneWeight(Vec3)>& weight,
            float squareness = 1, float fromLatitude = -90, int rings = 10) {
    std::vector<Ring> list;
    const float lo = fromLatitude * kPi / 180;
    for (int i = 0; i <= rings; ++i) {
      const float phi = lo + (kPi / 2 - lo) * static_cast<float>(i) / rings;
      const float c = SignPow(std::cos(phi), squareness);
      list.push_back({radii.y * SignPow(std::sin(phi), squareness), radii.x * c, radii.z * c, {}, squareness});
    }
    bands.Apply(list);
    Lathe(f, list, weight);
    // A shell cut above its bottom pole shows its inside from below: close it.
    if (fromLatitude > -90) Close(f, list.front(), weight);
  }

  // Round ends of radius r0 at `a` and r1 at `b`, joined by their common tangent: ends centred on
  // the hinges make limbs that stay whole at any bend.
  void Limb(Vec3 a, float r0, Vec3 b, float r1, const Bands& bands, const std::function<BoneWeight(Vec3)>& weight,
            float flatten = 1) {
    const Frame f = FrameBetween(a, b);
    const float length = Length(b - a);
    const float alpha = std::asin(std::clamp((r0 - r1) / std::max(length, 1e-4f), -0.9f, 0.9f));
    std::vector<Ring> list;
    const auto add = [&](float s, float r) { list.push_back({s, r, r * flatten, {}, 1}); };
    constexpr int kCap = 6;
    for (int i = 0; i <= kCap; ++i) {
      const float phi = -kPi / 2 + (alpha + kPi / 2) * static_cast<float>(i) / kCap;
      add(r0 * std::sin(phi), r0 * std::cos(phi));
    }
    const float s0 = r0 * std::sin(alpha), s1 = length + r1 * std::sin(alpha);
    const float q0 = r0 * std::cos(alpha), q1 = r1 * std::cos(alpha);
    for (int i = 1; i < 4; ++i) {
      const float t = static_cast<float>(i) / 4;
      add(s0 + (s1 - s0) * t, q0 + (q1 - q0) * t);
    }
    for (int i = 0; i <= kCap; ++i) {
      const float phi = alpha + (kPi / 2 - alpha) * static_cast<float>(i) / kCap;
      add(length + r1 * std::sin(phi), r1 * std::cos(phi));
    }
    bands.Apply(list);
    Lathe(f, list, weight);
  }

 private:
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh_.vertices[a], pb = mesh_.vertices[b], pc = mesh_.vertices[c];
    const Vec3 face = Cross(pb - pa, pc - pa);
    if (Length(face) < 1e-10f) return;
    // Front faces wind clockwise as the camera sees them, which puts this cross product outward.
    const Vec3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    if (Dot(face, n) < 0) std::swap(b, c);
    tris_.insert(tris_.end(), {a, b, c});
  }

  void Close(const Frame& f, const Ring& edge, const std::function<BoneWeight(Vec3)>& weight) {
    std::vector<Ring> disc = {edge, edge};
    disc[1].rx = disc[1].rz = 0;
    Lathe(f, disc, weight);
  }

 public:
  void Finish() { mesh_.SetTriangles(std::move(tris_)); }

 private:
  Mesh& mesh_;
  std::vector<std::uint32_t> tris_;
};

// Where the ragdoll's joints are in its bind pose, for the pieces to hang on.
struct Skeleton {
  Vec3 neck, leftShoulder, leftElbow, leftWrist, leftHip, leftKnee, leftAnkle;
  Vec3 headCentre, leftHand, leftFoot;
  float waistY, headRadius;
  Vec3 handHalf, footHalf;
};

Vec3 AnchorOf(const RagdollDef& def, std::string_view joint, Vec3 fallback) {
  const RagdollJoint* j = def.Joint(joint);
  return j ? j->anchor : fallback;
}

Skeleton SkeletonOf(const RagdollDef& def) {
  Skeleton k;
  k.neck = AnchorOf(def, "neck", {0, 1.52f, 0});
  k.leftShoulder = AnchorOf(def, SpringHingeName(SpringHinge::LeftHand), {-0.23f, 1.45f, 0});
  k.leftElbow = AnchorOf(def, SpringHingeName(SpringHinge::LeftForehand), {-0.23f, 1.15f, 0});
  k.leftWrist = AnchorOf(def, "leftWrist", {-0.23f, 0.89f, 0});
  k.leftHip = AnchorOf(def, SpringHingeName(SpringHinge::LeftUp), {-0.09f, 0.93f, 0});
  k.leftKnee = AnchorOf(def, SpringHingeName(SpringHinge::LeftDown), {-0.305f, 0.5576f, 0});
  k.leftAnkle = AnchorOf(def, "leftAnkle", {-0.305f, 0.09f, 0});
  k.waistY = AnchorOf(def, "spine", {0, 1.07f, 0}).y;
  const RagdollBody* head = def.Body(BodyPart::Head);
  k.headCentre = head->position;
  k.headRadius = head->collider.radius;
  k.leftHand = def.Body(BodyPart::LHand)->position;
  k.handHalf = def.Body(BodyPart::LHand)->collider.halfExtents;
  k.leftFoot = def.Body(BodyPart::LFoot)->position;
  k.footHalf = def.Body(BodyPart::LFoot)->collider.halfExtents;
  return k;
}

Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }

void BuildHair(BodyBuilder& b, const Skeleton& k, const ClimberLook& look, float hr) {
  const auto head = [](Vec3) { return Rigid(BodyPart::Head); };
  const Vec3 c = k.headCentre;
  const Color hair = look.hair, tie = Shade(look.hair, 0.6f);
  const Bands plain{hair, {}};
  const Vec3 cap{hr * 0.98f, hr * 1.1f, hr * 1.06f};
  switch (look.hairStyle) {
    case HairStyle::Bald:
      return;
    case HairStyle::Buzz:
      b.Blob(Tilted(c, 30), cap * 1.01f, plain, head, 1, -5);
      return;
    case HairStyle::Mohawk:
      b.Blob(Tilted(c, 30), cap * 1.005f, Bands{Shade(hair, 0.55f), {}}, head, 1, -5);
      b.Blob(Tilted(c + Vec3{0, hr * 0.75f, -hr * 0.1f}, -10), {hr * 0.16f, hr * 0.5f, hr * 1.05f}, plain, head);
      return;
    default:
      break;
  }
  // A cap of hair, lower at the back than over the forehead.
  b.Blob(Tilted(c, 35), cap * 1.06f, plain, head, 1, look.hairStyle == HairStyle::Long ? -25 : -8);
  switch (look.hairStyle) {
    case HairStyle::Curly: {
      // Curls all over, or under the rim of whatever sits on top.
      const bool covered = look.headwear != Headwear::None && look.headwear != Headwear::Headband;
      for (int i = 0; i < 11; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 11;
        if (covered && std::sin(a) > 0.3f) continue;  // the face's side stays clear below a rim
        const float up = covered ? -0.05f + 0.12f * std::sin(a * 3) : 0.55f + 0.25f * std::sin(a * 2);
        const float out = covered ? 0.92f : 0.8f;
        const Vec3 at = c + Vec3{std::cos(a) * hr * out, hr * up, std::sin(a) * hr * out};
        b.Blob(Frame{at}, Vec3{1, 1, 1} * (hr * (covered ? 0.3f : 0.36f)), plain, head);
      }
      break;
    }
    case HairStyle::Bun:
      b.Blob(Frame{c + Vec3{0, hr * 0.55f, -hr * 0.95f}}, Vec3{1, 1, 1} * (hr * 0.42f), plain, head);
      break;
    case HairStyle::Ponytail: {
      const Vec3 root = c + Vec3{0, hr * 0.35f, -hr * 1.05f};
      b.Blob(Frame{root}, Vec3{1, 1, 1} * (hr * 0.26f), Bands{tie, {}}, head);
      b.Limb(root + Vec3{0, -0.01f, -0.015f}, hr * 0.3f, c + Vec3{0, -hr * 1.9f, -hr * 1.25f}, hr * 0.12f, plain, head,
             0.8f);
      break;
    }
    case HairStyle::Braids:
      for (float side : {-1.0f, 1.0f}) {
        const Vec3 top = c + Vec3{side * hr * 0.72f, -hr * 0.3f, -hr * 0.45f};
        const Vec3 end = c + Vec3{side * hr * 0.95f, -hr * 1.9f, -hr * 0.5f};
        b.Limb(top, hr * 0.22f, end, hr * 0.15f, Bands{hair, {{Length(end - top) - 0.015f, 1, tie}}}, head);
      }
      break;
    case HairStyle::Pigtails:
      for (float side : {-1.0f, 1.0f}) {
        const Vec3 root = c + Vec3{side * hr * 0.85f, hr * 0.4f, -hr * 0.35f};
        b.Blob(Frame{root}, Vec3{1, 1, 1} * (hr * 0.2f), Bands{tie, {}}, head);
        b.Limb(root, hr * 0.3f, root + Vec3{side * hr * 0.75f, -hr * 0.85f, -hr * 0.1f}, hr * 0.15f, plain, head);
      }
      break;
    case HairStyle::Long:
      b.Limb(c + Vec3{0, hr * 0.1f, -hr * 0.55f}, hr * 0.8f, c + Vec3{0, -hr * 1.25f, -hr * 0.75f}, hr * 0.7f, plain,
             head, 0.45f);
      break;
    default:
      break;
  }
}

void BuildHeadwear(BodyBuilder& b, const Skeleton& k, const ClimberLook& look, float hr) {
  const auto head = [](Vec3) { return Rigid(BodyPart::Head); };
  const Vec3 c = k.headCentre;
  const Color w = look.headwearColor;
  // Over the hair: tufts and buns stand out of headwear, caps sit over short hair.
  const float over = look.hairStyle == HairStyle::Curly ? 1.3f : 1.16f;
  switch (look.headwear) {
    case Headwear::None:
      return;
    case Headwear::Helmet:
      b.Blob(Tilted(c + Vec3{0, hr * 0.08f, 0}, 12), Vec3{hr * 1.12f, hr * 1.08f, hr * 1.2f} * (over / 1.08f),
             Bands{w, {{-hr, hr * 0.15f, Shade(w, 0.78f)}}}, head, 0.9f, -2, 12);
      break;
    case Headwear::Cap:
    case Headwear::BackwardsCap: {
      b.Blob(Tilted(c + Vec3{0, hr * 0.12f, 0}, 5), Vec3{hr * 1.04f, hr * 1.0f, hr * 1.1f} * (over / 1.1f),
             Bands{w, {}}, head, 1, 0);
      const float dir = look.headwear == Headwear::Cap ? 1.0f : -1.0f;
      b.Blob(Frame{c + Vec3{0, hr * 0.16f, dir * hr * 1.15f}}, {hr * 0.7f, hr * 0.07f, hr * 0.55f},
             Bands{Shade(w, 0.8f), {}}, head);
      b.Blob(Frame{c + Vec3{0, hr * 1.12f, 0}}, Vec3{1, 1, 1} * (hr * 0.1f), Bands{Shade(w, 0.7f), {}}, head);
      break;
    }
    case Headwear::Headband: {
      const Frame f = Tilted(c, 14);
      b.Lathe(f,
              {{hr * 0.18f, 0, 0, w},
               {hr * 0.18f, hr * 1.12f, hr * 1.18f, w},
               {hr * 0.5f, hr * 1.06f, hr * 1.12f, w},
               {hr * 0.5f, 0, 0, w}},
              head);
      // The knot's tails at the back.
      // The knot's tails, behind one ear.
      for (float spread : {0.0f, 1.0f})
        b.Limb(c + Vec3{hr * 0.75f, hr * 0.3f, -hr * 0.8f}, hr * 0.13f,
               c + Vec3{hr * (1.0f + 0.3f * spread), -hr * (0.45f + 0.2f * spread), -hr * 1.0f}, hr * 0.07f,
               Bands{Shade(w, 0.9f), {}}, head, 0.4f);
      break;
    }
    case Headwear::Beanie:
      b.Blob(Tilted(c + Vec3{0, hr * 0.2f, 0}, 18), Vec3{hr * 1.08f, hr * 1.1f, hr * 1.14f},
             Bands{w, {{-hr * 2, hr * 0.25f, Shade(w, 0.75f)}}}, head, 1, -5);
      b.Blob(Frame{c + Vec3{0, hr * 1.32f, -hr * 0.15f}}, Vec3{1, 1, 1} * (hr * 0.28f), Bands{Shade(w, 1.25f), {}},
             head);
      break;
  }
}

}  // namespace

Mesh BuildClimberLookMesh(const RagdollDef& def, const ClimberLook& look) {
  const Skeleton k = SkeletonOf(def);
  Mesh mesh;
  BodyBuilder b(mesh);
  const auto rigid = [](BodyPart p) { return [p](Vec3) { return Rigid(p); }; };

  // Torso: hips to shoulders in one piece, bending at the waist between pelvis and spine.
  {
    const float sh = look.shoulders, wa = look.waist, hi = look.hips;
    const float top = k.neck.y;
    struct Row {
      float y, rx, rz;
    };
    const Row rows[] = {
        {0.875f, 0.05f * hi, 0.045f}, {0.89f, 0.115f * hi, 0.085f},      {0.93f, 0.15f * hi, 0.102f},
        {0.99f, 0.152f * hi, 0.1f},   {1.06f, 0.138f * wa, 0.092f},      {1.13f, 0.135f * wa, 0.094f},
        {1.22f, 0.148f * sh, 0.102f}, {1.31f, 0.16f * sh, 0.11f},        {1.39f, 0.168f * sh, 0.105f},
        {1.44f, 0.162f * sh, 0.094f}, {top - 0.02f, 0.12f * sh, 0.072f}, {top + 0.005f, 0.055f, 0.048f},
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) rings.push_back({r.y, r.rx * 1.08f, r.rz * 1.05f, {}, 0.85f});
    rings.front().rx = rings.front().rz = 0;  // closed below
    rings.push_back({top + 0.005f, 0, 0, {}, 1});
    const float belt = k.waistY - 0.06f;
    Bands({look.shirt, {{-1, belt, look.pants}, {belt, belt + 0.045f, look.harness}}}).Apply(rings);
    const float bendLo = k.waistY - 0.06f, bendHi = k.waistY + 0.08f;
    b.Lathe(Frame{}, rings,
            [&](Vec3 p) { return Blend(BodyPart::Pelvis, BodyPart::Spine, Smoothstep(bendLo, bendHi, p.y)); });
  }

  // Neck into the head.
  const float hr = k.headRadius * 1.1f * look.head;
  b.Limb(k.neck + Vec3{0, -0.06f, -0.005f}, 0.044f * std::sqrt(look.shoulders), k.headCentre + Vec3{0, -0.03f, 0},
         0.04f, Bands{look.skin, {}}, [&](Vec3 p) {
           return Blend(BodyPart::Spine, BodyPart::Head, Smoothstep(k.neck.y - 0.01f, k.neck.y + 0.05f, p.y));
         });

  // Head and face. The climber faces the rock (+z) but looks back over its shoulder, down toward
  // the camera: seen from behind a climber is only a helmet, and a face is what the player
  // recognises and feels for.
  {
    const std::size_t first = mesh.vertices.size();
    const auto head = rigid(BodyPart::Head);
    const Vec3 c = k.headCentre;
    b.Blob(Frame{c}, {hr * 0.92f, hr * 1.08f, hr * 1.0f}, Bands{look.skin, {}}, head);
    b.Blob(Frame{c + Vec3{0, -hr * 0.5f, hr * 0.35f}}, {hr * 0.6f, hr * 0.5f, hr * 0.62f}, Bands{look.skin, {}}, head);
    for (float side : {-1.0f, 1.0f}) {
      b.Blob(Frame{c + Vec3{side * hr * 0.92f, -hr * 0.05f, -hr * 0.05f}}, {hr * 0.2f, hr * 0.3f, hr * 0.24f},
             Bands{Shade(look.skin, 0.92f), {}}, head);
      b.Blob(Frame{c + Vec3{side * hr * 0.36f, hr * 0.12f, hr * 0.9f}}, Vec3{1, 1, 1} * (hr * 0.11f),
             Bands{{0.12f, 0.1f, 0.1f, 1}, {}}, head);
      b.Blob(Frame{c + Vec3{side * hr * 0.36f, hr * 0.33f, hr * 0.88f}}, {hr * 0.2f, hr * 0.05f, hr * 0.08f},
             Bands{Shade(look.hair, 0.8f), {}}, head);
    }
    b.Blob(Frame{c + Vec3{0, -hr * 0.08f, hr * 1.0f}}, {hr * 0.12f, hr * 0.2f, hr * 0.16f},
           Bands{Shade(look.skin, 0.95f), {}}, head);
    // A mouth, and the eyes' whites so they read at a phone's size.
    b.Blob(Frame{c + Vec3{0, -hr * 0.42f, hr * 0.86f}}, {hr * 0.22f, hr * 0.05f, hr * 0.08f},
           Bands{{0.55f, 0.22f, 0.2f, 1}, {}}, head);
    for (float side : {-1.0f, 1.0f})
      b.Blob(Frame{c + Vec3{side * hr * 0.36f, hr * 0.12f, hr * 0.84f}}, Vec3{1.1f, 0.9f, 1} * (hr * 0.17f),
             Bands{{0.96f, 0.96f, 0.94f, 1}, {}}, head);
    if (look.beard)
      b.Blob(Frame{c + Vec3{0, -hr * 0.62f, hr * 0.38f}}, {hr * 0.82f, hr * 0.55f, hr * 0.7f}, Bands{look.hair, {}},
             head, 1, -90, 8);
    BuildHair(b, k, look, hr);
    BuildHeadwear(b, k, look, hr);
    const Quat turn = Quat::AngleAxis(-145, {0, 1, 0}) * Quat::AngleAxis(-12, {1, 0, 0});
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
      mesh.vertices[i] = k.headCentre + turn * (mesh.vertices[i] - k.headCentre);
      mesh.normals[i] = turn * mesh.normals[i];
    }
  }

  // Arms: shoulder, elbow and wrist balls on the hinges; sleeves short or long.
  for (int side : {0, 1}) {
    const auto m = [&](Vec3 v) { return side == 0 ? v : Mirror(v); };
    const BodyPart upper = side == 0 ? BodyPart::LUpperArm : BodyPart::RUpperArm;
    const BodyPart fore = side == 0 ? BodyPart::LForeArm : BodyPart::RForeArm;
    const BodyPart hand = side == 0 ? BodyPart::LHand : BodyPart::RHand;
    const float a = look.arms;
    const float rs = 0.07f * a, re = 0.057f * a, rw = 0.048f * a;
    const Vec3 shoulder = m(k.leftShoulder), elbow = m(k.leftElbow), wrist = m(k.leftWrist);
    b.Blob(Frame{shoulder + Vec3{0, 0.005f, 0}}, Vec3{1, 0.95f, 0.9f} * (rs * 1.22f), Bands{look.shirt, {}},
           rigid(upper));
    const float upperLength = Length(elbow - shoulder);
    b.Limb(shoulder, rs, elbow, re, Bands{look.shirt, {{look.longSleeves ? 1.0f : upperLength * 0.45f, 1, look.skin}}},
           rigid(upper), 0.92f);
    b.Limb(elbow, re, wrist, rw,
           Bands{look.longSleeves ? look.shirt : look.skin,
                 look.longSleeves ? std::vector<Bands::Band>{{Length(wrist - elbow) - 0.02f, 1, look.skin}}
                                  : std::vector<Bands::Band>{}},
           rigid(fore), 0.9f);
    // A hand big enough to read at a phone's size: a palm, four fingers and the thumb toward the rock.
    const Vec3 hc = m(k.leftHand);
    const float hx = k.handHalf.x, hy = k.handHalf.y;
    b.Blob(Frame{hc + Vec3{0, hy * 0.15f, 0}}, {hx * 1.8f, hy * 0.95f, hx * 1.3f}, Bands{look.skin, {}}, rigid(hand),
           0.85f);
    for (int f = 0; f < 4; ++f) {
      const float across = (static_cast<float>(f) - 1.5f) * hx * 0.62f;
      const float length = hy * (f == 1 || f == 2 ? 0.95f : 0.8f);
      b.Limb(hc + Vec3{across, -hy * 0.45f, 0}, hx * 0.3f, hc + Vec3{across * 1.1f, -hy * 0.45f - length, hx * 0.2f},
             hx * 0.24f, Bands{Shade(look.skin, 0.97f), {}}, rigid(hand));
    }
    b.Limb(hc + Vec3{side == 0 ? hx * 0.4f : -hx * 0.4f, hy * 0.3f, hx * 0.3f}, hx * 0.36f,
           hc + Vec3{side == 0 ? hx * 0.55f : -hx * 0.55f, -hy * 0.15f, hx * 0.9f}, hx * 0.3f,
           Bands{Shade(look.skin, 0.96f), {}}, rigid(hand));
  }

  // Legs: hip, knee and ankle balls; shorts or trousers, socks, the harness's leg loops.
  for (int side : {0, 1}) {
    const auto m = [&](Vec3 v) { return side == 0 ? v : Mirror(v); };
    const BodyPart thigh = side == 0 ? BodyPart::LThing : BodyPart::RThing;
    const BodyPart calf = side == 0 ? BodyPart::LCalf : BodyPart::RCalf;
    const BodyPart foot = side == 0 ? BodyPart::LFoot : BodyPart::RFoot;
    const float l = look.legs;
    const float rh = 0.098f * l * std::sqrt(look.hips), rk = 0.07f * l, ra = 0.052f * l;
    const Vec3 hip = m(k.leftHip), knee = m(k.leftKnee), ankle = m(k.leftAnkle);
    const float thighLength = Length(knee - hip), calfLength = Length(ankle - knee);
    std::vector<Bands::Band> thighBands = {{0.05f, 0.085f, look.harness}};
    if (look.shorts) thighBands.push_back({thighLength * 0.62f, 1, look.skin});
    b.Limb(hip, rh, knee, rk, Bands{look.pants, thighBands}, rigid(thigh), 0.95f);
    b.Limb(knee, rk, ankle, ra,
           Bands{look.shorts ? look.skin : look.pants,
                 {{calfLength - (look.shorts ? 0.11f : 0.035f), calfLength + 1, look.socks}}},
           rigid(calf), 0.95f);
    // The shoe points at the rock; from the camera its heel shows.
    const Vec3 fc = m(k.leftFoot);
    const Vec3 half = k.footHalf;
    b.Blob(Frame{fc + Vec3{0, 0.002f, half.z * 0.15f}}, {half.x * 0.95f, half.y * 1.1f, half.z * 1.15f},
           Bands{look.shoes, {{-1, -half.y * 0.55f, look.soles}, {half.y * 0.55f, 1, Shade(look.shoes, 1.25f)}}},
           rigid(foot), 0.6f);
  }

  // On the back: a pack on the spine, or a chalk bag at the harness.
  if (look.backpack) {
    const float sh = look.shoulders;
    b.Blob(
        Frame{{0, 1.27f, -0.165f}}, {0.125f * sh, 0.17f, 0.07f},
        Bands{look.packColor, {{0.1f, 1, Shade(look.packColor, 0.7f)}, {-0.03f, -0.015f, Shade(look.packColor, 0.8f)}}},
        rigid(BodyPart::Spine), 0.55f);
  } else {
    b.Blob(Frame{{0.035f, k.waistY - 0.1f, -0.125f}}, {0.042f, 0.05f, 0.038f},
           Bands{look.packColor, {{0.03f, 1, {0.95f, 0.95f, 0.93f, 1}}}}, rigid(BodyPart::Pelvis), 0.75f);
  }

  b.Finish();
  // Bound where each part's body lies in the bind pose.
  mesh.bindposes.resize(kBodyPartCount);
  for (const RagdollBody& body : def.bodies)
    mesh.bindposes[static_cast<std::size_t>(body.part)] =
        Mat4::TRS(body.position, Quat::AngleAxis(body.angle, {0, 0, 1}), {1, 1, 1}).RigidInverse();
  mesh.RecalculateBounds();
  return mesh;
}

gfx::MaterialRef BuildClimberLookMaterial(const ClimberLook& look, gfx::ShaderId lit) {
  auto material = std::make_shared<gfx::Material>(lit);
  material->set_color({1, 1, 1, 1});
  material->SetFloat("_RimStrength", look.rim);
  material->SetFloat("_RimPower", 2.5f);
  // Not the shader's: the outline reads it off whichever look the body wears.
  material->SetFloat(kOutlineStrength, look.outline);
  return material;
}

ClimberSkins BuildClimberSkins(const RagdollDef& def, std::span<const ClimberLook> looks, gfx::ShaderId lit,
                               std::span<const int> wearable) {
  ClimberSkins skins;
  for (std::size_t id = 0; id < looks.size(); ++id) {
    const bool worn =
        wearable.empty() || std::find(wearable.begin(), wearable.end(), static_cast<int>(id)) != wearable.end();
    gfx::MeshRef mesh;
    if (worn) {
      // Bones move it on the GPU; nothing reads its vertices back once drawn.
      mesh = std::make_shared<Mesh>(BuildClimberLookMesh(def, looks[id]));
      mesh->gpuOnly = true;
    }
    skins.skinMeshs.push_back(std::move(mesh));
    skins.skinMats.push_back(BuildClimberLookMaterial(looks[id], lit));
  }
  return skins;
}

void DressClimber(SkinnedMeshRenderer& skin, const ClimberSkins& skins, int peopleID) {
  if (peopleID < 0 || static_cast<std::size_t>(peopleID) >= skins.skinMeshs.size() ||
      static_cast<std::size_t>(peopleID) >= skins.skinMats.size() ||
      !skins.skinMeshs[static_cast<std::size_t>(peopleID)]) {
    log::Warning("climber " + std::to_string(peopleID) + " has no look; the body keeps the one it has");
    return;
  }
  skin.sharedMesh = skins.skinMeshs[static_cast<std::size_t>(peopleID)];
  skin.material = skins.skinMats[static_cast<std::size_t>(peopleID)];
}

std::vector<Mat4> PartMatrices(const RagdollDef& def, std::span<const RagdollPose> poses) {
  std::vector<Mat4> parts(kBodyPartCount);
  for (std::size_t i = 0; i < def.bodies.size() && i < poses.size(); ++i)
    parts[static_cast<std::size_t>(def.bodies[i].part)] =
        Mat4::TRS(poses[i].position, Quat::AngleAxis(poses[i].angle * 180 / kPi, {0, 0, 1}), {1, 1, 1});
  return parts;
}

std::vector<Mat4> SkinMatricesFor(const Mesh& mesh, std::span<const Mat4> parts) {
  std::vector<Mat4> out(std::min(mesh.bindposes.size(), parts.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = parts[i] * mesh.bindposes[i];
  return out;
}

}  // namespace crux
