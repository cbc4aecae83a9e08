// Particles on screen: one quad per particle, turned to the camera by the particle shader,
// farthest first so that alpha blending composes, through the renderer's scene pass.

#include <algorithm>
#include <cmath>

#include "engine/gfx/RenderSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"

namespace crux {
namespace {

constexpr int kSpriteSize = 64;

// Multiplies channel by channel, so white with full alpha changes nothing.
gfx::Color Times(const gfx::Color& a, const gfx::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Rebuilds the whole quad mesh on each call. The list gets pointers to `quads_` and
// `drawMaterial_`, which are members so that they outlive this call; the next call overwrites
// both.
void ParticleSystem::AddDraws(gfx::DrawList& list, const gfx::Material& /*fallback*/) {
  if (particles_.empty()) return;
  auto* host = engine::ParticleSystems::Of(*this);
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!host || !graphics) return;

  // Sorted along the camera's view, so one system's own particles blend in the right order.
  Vec3 eye{}, forward{0, 0, 1};
  if (auto* renderer = engine().GetSystem<engine::gfx::RenderSystem>())
    if (const Camera* camera = renderer->renderingCamera())
      eye = camera->transform().position(), forward = camera->transform().forward();
  const std::size_t n = particles_.size();
  std::vector<float> depth(n);
  // Depth is the distance along the view direction, not the straight distance to the eye. With no
  // camera the view is from the world origin along +z.
  for (std::size_t i = 0; i < n; ++i) depth[i] = Dot(WorldPosition(particles_[i]) - eye, forward);
  order_.resize(n);
  for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint32_t>(i);
  // Sorts indices and leaves `particles_` alone: depths 2, 5, 3 give the order 1, 2, 0. Being
  // stable, it keeps particles of equal depth in their list order.
  std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });

  // Vertices sit in the emitter's frame, so the draw sorts among other see-through draws at the
  // emitter's place.
  const bool world = main.simulationSpace == ParticleSimulationSpace::World;
  const Vec3 origin = transform().position();
  // In world space the frame only adds back the origin that is subtracted from each centre below:
  // a particle at x 12 with the emitter at 10 is stored as 2. In local space the emitter's
  // rotation applies as well.
  const gfx::Mat4 frame = world ? gfx::Mat4::Translation(origin)
                                : gfx::Mat4::Translation(origin) * gfx::Mat4::Rotation(transform().rotation());
  quads_.vertices.resize(n * 4);
  quads_.normals.resize(n * 4);
  quads_.uv.resize(n * 4);
  quads_.colors.resize(n * 4);
  std::vector<std::uint32_t> indices(n * 6);
  static constexpr float kCornerX[4] = {-1, 1, 1, -1}, kCornerY[4] = {-1, -1, 1, 1};
  for (std::size_t k = 0; k < n; ++k) {
    const Particle& p = particles_[order_[k]];
    // Age runs from 0 at birth to 1 at death: 3 seconds left of 4 gives 0.25. The lifetime test
    // avoids dividing by zero.
    const float age = p.startLifetime > 0 ? std::clamp(1 - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1;
    float size = p.startSize;
    if (sizeOverLifetime.enabled) size *= Lerp(sizeOverLifetime.start, sizeOverLifetime.end, age);
    gfx::Color color = p.startColor;
    if (colorOverLifetime.enabled) {
      const auto& c = colorOverLifetime;
      color = Times(color, {Lerp(c.start.r, c.end.r, age), Lerp(c.start.g, c.end.g, age),
                            Lerp(c.start.b, c.end.b, age), Lerp(c.start.a, c.end.a, age)});
    }
    const Vec3 centre = world ? p.position - origin : p.position;
    const float half = size * 0.5f, c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
    for (int v = 0; v < 4; ++v) {
      const std::size_t at = k * 4 + v;
      // All four corners share the centre, so the quad has no area until the shader adds the
      // offset carried in the normal.
      quads_.vertices[at] = centre;
      // The corner's offset in the camera's right and up, which the shader applies.
      quads_.normals[at] = {kCornerX[v] * c - kCornerY[v] * s, kCornerX[v] * s + kCornerY[v] * c, 0};
      quads_.uv[at] = {(kCornerX[v] + 1) * 0.5f, (kCornerY[v] + 1) * 0.5f};
      quads_.colors[at] = color;
    }
    const auto base = static_cast<std::uint32_t>(k * 4);
    // Two triangles share the diagonal from corner 0 to corner 2. Both run clockwise in the corner
    // offsets, which matters to a custom material that culls.
    const std::uint32_t quad[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
    std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(k * 6));
  }
  quads_.SetTriangles(std::move(indices));
  quads_.MarkChanged();

  // The material is copied, so filling in a missing texture does not alter the one the game set. A
  // texture the material already has is kept.
  drawMaterial_ = rendering.material ? *rendering.material : host->DefaultMaterial(*graphics);
  if (!drawMaterial_.mainTexture()) drawMaterial_.set_mainTexture(host->Sprite(*graphics, rendering.sprite));
  list.Add({.mesh = &quads_,
            .material = &drawMaterial_,
            .objectToWorld = frame,
            .sortingLayer = sortingLayer,
            .sortingOrder = sortingOrder});
}

namespace engine {

// The material and the sprites belong to one Graphics. When another is passed, all of them are
// dropped and made again on demand.
const crux::gfx::Material& ParticleSystems::DefaultMaterial(crux::gfx::Graphics& graphics) {
  if (graphics_ != &graphics) {
    graphics_ = &graphics;
    material_.reset();
    sprites_[0] = sprites_[1] = {};
  }
  if (!material_) {
    material_.emplace(graphics.FindShader("particle"));
    material_->MakeTransparent(crux::gfx::BlendMode::Alpha);
    material_->cull = crux::gfx::CullMode::None;
  }
  return *material_;
}

crux::gfx::TextureId ParticleSystems::Sprite(crux::gfx::Graphics& graphics, ParticleSprite sprite) {
  // Called for its reset: without it, a texture id from a previous Graphics could be returned
  // below.
  DefaultMaterial(graphics);
  crux::gfx::TextureId& id = sprites_[sprite == ParticleSprite::Pebble ? 1 : 0];
  if (!id) {
    const crux::gfx::Image image = BuildParticleSprite(sprite, kSpriteSize);
    id = graphics.CreateTexture({.width = image.width, .height = image.height, .filter = crux::gfx::TextureFilter::Linear},
                                image.rgba);
  }
  return id;
}

// Paints the sprite in greys, for the particle's colour to tint. Coordinates run from -1 to 1
// across the picture, so at size 64 a pixel is 0.03125 wide and the first centre is at u
// -0.984375.
crux::gfx::Image BuildParticleSprite(ParticleSprite sprite, int size) {
  crux::gfx::Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  const float px = 2.0f / static_cast<float>(size);  // one pixel in the picture's -1..1 span
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Centre of the pixel, y up.
      const float u = (static_cast<float>(x) + 0.5f) * px - 1, v = 1 - (static_cast<float>(y) + 0.5f) * px;
      const float r = std::sqrt(u * u + v * v);
      float shade = 1, alpha = 0;
      if (sprite == ParticleSprite::SoftRound) {
        const float t = std::clamp(1 - r, 0.0f, 1.0f);
        // A smooth falloff that is level at both ends, so neither the centre nor the rim shows a
        // crease: radius 0.5 gives alpha 0.5, radius 0.75 about 0.16.
        alpha = t * t * (3 - 2 * t);
      } else {
        // A lumpy outline, lit from the upper left, with an edge one pixel soft.
        const float angle = std::atan2(v, u);
        // The rim stays between 0.62 and 0.94, inside the picture. Whole multiples of the angle
        // make the outline close where atan2 jumps from pi to -pi.
        const float rim = 0.78f + 0.1f * std::sin(3 * angle + 1.3f) + 0.06f * std::sin(5 * angle + 0.4f);
        // Alpha is 0.5 on the rim itself, 1 from half a pixel inside and 0 from half a pixel
        // outside.
        alpha = std::clamp((rim - r) / px + 0.5f, 0.0f, 1.0f);
        shade = std::clamp(0.72f + 0.28f * (v - u) * 0.7f - 0.15f * r * r, 0.35f, 1.0f);
      }
      std::uint8_t* p = image.Pixel(x, y);
      const auto grey = static_cast<std::uint8_t>(std::lround(shade * 255));
      // Colour is not multiplied by alpha, so clear pixels keep their shade and linear filtering
      // does not darken the edge.
      p[0] = p[1] = p[2] = grey;
      p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  return image;
}

}  // namespace engine
}  // namespace crux
