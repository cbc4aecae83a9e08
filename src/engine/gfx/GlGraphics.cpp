/*
 * Draws textured, lit and skinned meshes through OpenGL, and owns the textures, off-screen
 * targets, programs and samplers that takes; a GL context must be current from construction to
 * destruction. Render sorts a draw list, brings each mesh's buffers up to date, culls what lies
 * outside the view, then picks a program, sets state and uniforms and draws. Blit runs a
 * full-screen pass over a texture, and ReadPixels copies a target back. Meshes own their GPU
 * buffers but only queue them for deletion, and the next Render empties that queue. GL state
 * outlives a draw, so each pass sets what it depends on anew.
 */
#include "engine/gfx/GlGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/gfx/Culling.h"
#include "engine/gfx/MipChain.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Sampling.h"
#include "engine/gfx/Window.h"
#include "platform/Log.h"

namespace crux::engine::gfx {

using namespace crux::gfx;

namespace {

// Attribute slots, bound by name before linking so every program agrees with the vertex layout.
enum Attribute : GLuint { kPosition, kNormal, kUv, kColor, kBoneIndex, kBoneWeight };
// The position in this list is the slot number: Compile binds name a to slot a, so the order must
// follow the enum above, and a new attribute goes into both at the same place.
constexpr const char* kAttributeNames[] = {"a_position", "a_normal", "a_uv", "a_color", "a_boneIndex", "a_boneWeight"};

// Uniforms the renderer fills itself from the pass and the draw item. A uniform with one of these
// names is never looked up in the material. The order must match kBuiltinNames, whose index
// Compile stores in each uniform, and kBuiltinCount stays last because it bounds that search.
enum Builtin {
  kObjectToWorld,
  kMatrixVP,
  kMatrixV,
  kNormalMatrix,
  kScreenParams,
  kLightDir,
  kLightColor,
  kAmbientColor,
  kRimColor,
  kCameraPos,
  kBones,
  kBuiltinCount
};
constexpr const char* kBuiltinNames[] = {"_ObjectToWorld", "_MatrixVP",  "_MatrixV",    "_NormalMatrix",
                                         "_ScreenParams",  "_LightDir",  "_LightColor", "_AmbientColor",
                                         "_RimColor",      "_CameraPos", "_Bones"};

// Upload copies the first 36 or all 56 bytes of this struct for each vertex, so the two bone
// fields must stay at the end. The offsets are 0, 12, 24, 32, 36 and 40; the attribute pointers
// take them from offsetof and follow a change here, as long as the types still match.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
  std::uint8_t boneIndex[4];
  float boneWeight[4];
};
// Meshes without bones keep only the part before them on the GPU (36 of 56 bytes a vertex); the
// shaders then read the constant bone attributes set when the renderer starts.
constexpr std::size_t kPlainVertexBytes = offsetof(Vertex, boneIndex);

// Clamps first, so colours outside 0..1 cannot wrap round in a byte, then adds a half to round to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Returns 0 after logging the driver's message when the source does not compile; the failed shader
// object is already deleted then. Otherwise the caller owns the shader and has to delete it.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    log::Warning("shader " + name + (stage == GL_VERTEX_SHADER ? ".vert" : ".frag") + " does not compile: " + info);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Pictures run top row first; GL textures bottom row first, which puts v = 0 at the picture's
// foot, as in render targets.
std::vector<std::uint8_t> FlipRows(std::span<const std::uint8_t> pixels, int width, int height, int texel) {
  // Empty input gives empty output, which is how CreateTexture passes a texture without pixels
  // through here. Otherwise the input must hold height rows of width * texel bytes with no
  // padding. Row y lands at height - 1 - y: with three rows, row 0 goes to row 2 and row 1 stays.
  std::vector<std::uint8_t> out(pixels.size());
  if (pixels.empty()) return out;
  std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(texel);
  for (int y = 0; y < height; ++y) std::memcpy(out.data() + (height - 1 - y) * row, pixels.data() + y * row, row);
  return out;
}

// Inverse transpose of the upper 3x3: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
  float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
  float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
  float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
  // A, B and C are the cofactors of the first row; they give the determinant here and are used
  // again as the first row of the result. A scale of (2, 1, 1) has determinant 2 and cofactors (1,
  // 2, 2) on the diagonal, so the result's diagonal is (0.5, 1, 1).
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  // A flattened object, such as one with a scale of 0 on an axis, has determinant 0. The plain
  // cofactors are used then, which keeps infinities out of the shader.
  float inv = det != 0 ? 1.0f / det : 1.0f;
  // Inverse transpose = cofactor matrix / det; stored column-major.
  float cof[3][3] = {
      {A, B, C}, {-(b * i - c * h), a * i - c * g, -(a * h - b * g)}, {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] * inv;
}

}  // namespace

// The GPU side of one mesh, kept alive by the mesh itself through its gpu pointer. The destructor
// makes no GL call: it queues the three names for CollectGarbage. The queue is held weakly, so a
// mesh that outlives the renderer finds it gone and does nothing.
struct GlGraphics::GpuMesh final : GpuCache {
  std::weak_ptr<std::vector<std::array<GLuint, 3>>> dead;
  GLuint vao = 0, vbo = 0, ibo = 0;
  // The mesh version the buffers were filled from. Upload compares it with the mesh's current
  // version and fills them again when the two differ.
  std::uint64_t version = 0;
  std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // first index, count
  bool skinned = false;
  bool shortIndices = false;
  // The quad cut to a picture's inked blocks, for the picture, submesh and version it was cut
  // for; null when it does not cut.
  std::unique_ptr<Mesh> trimmed;
  std::uint32_t trimmedFor = 0;
  int trimmedSubmesh = -1;
  std::uint64_t trimmedVersion = 0;
  // Where the vertices can end up: their box, widened by the longest normal, since the particle
  // shader spreads each quad's corners out from its centre along it.
  Vec3 lo, hi;
  ~GpuMesh() override {
    if (auto d = dead.lock()) d->push_back({vao, vbo, ibo});
  }
};

// What stays the same for all draws of one pass. SetUniforms reads lighting through the pointer as
// soon as a program has a built-in uniform, so it must be set before that call and what it points
// to must live until the call returns.
struct GlGraphics::PassState {
  Mat4 viewProjection, view;
  Vec3 cameraPos;
  float width = 1, height = 1;
  const Lighting* lighting = nullptr;
};

GlGraphics::GlGraphics(Window* window)
    : window_(window), deadBuffers_(std::make_shared<std::vector<std::array<GLuint, 3>>>()) {
  // Has to come before the first CreateTexture, just below, which refuses any size above this
  // limit.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Stands in for every sampler whose material has no live texture, so that multiplying by it
  // changes nothing. DestroyTexture refuses to delete it.
  white_ = CreateTexture({.width = 1, .height = 1, .filter = TextureFilter::Nearest}, white);
  glGenVertexArrays(1, &blitVao_);
  glGenBuffers(1, &blitVbo_);
  // One triangle that covers the screen: positions in clip space, uvs 0..1 over the screen.
  const float tri[] = {-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2};
  // The corners (-1,-1), (3,-1) and (-1,3) reach past the screen and are clipped. On the bottom
  // edge u runs from 0 at x = -1 to 2 at x = 3, so it is exactly 1 at the screen's right edge, x =
  // 1. Each vertex takes 16 bytes: two floats of position, then two of uv at byte 8.
  glBindVertexArray(blitVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blitVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  glBindVertexArray(0);
  // What a mesh without bones reads for them: one bone, fully weighted, as its vertices had.
  glVertexAttrib4f(kBoneIndex, 0, 0, 0, 0);
  // These constant values belong to the context and not to a vertex array, so setting them once is
  // enough. They are read wherever a vertex array leaves the bone slots disabled, as Upload does
  // for meshes without weights.
  glVertexAttrib4f(kBoneWeight, 1, 0, 0, 0);
  // Rows are handed to GL without padding. At GL's default alignment of 4, an Alpha8 glyph 5
  // texels wide would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The scenes' meshes wind their front faces clockwise.
  glFrontFace(GL_CW);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Sampler objects override the filter and wrap of whatever texture is bound to the same unit.
  // This lets one draw use plain linear or nearest filtering without touching the texture's own
  // settings.
  auto sampler = [](GLint filter, GLint wrap) {
    GLuint id = 0;
    glGenSamplers(1, &id);
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap);
    return id;
  };
  nearestSampler_ = sampler(GL_NEAREST, GL_CLAMP_TO_EDGE);
  linearClampSampler_ = sampler(GL_LINEAR, GL_CLAMP_TO_EDGE);
  linearRepeatSampler_ = sampler(GL_LINEAR, GL_REPEAT);
}

ShaderId GlGraphics::BlitShader() {
  // Built on first use: a frame drawn at full scale without image effects never copies, and
  // each program the driver keeps holds its compiled form.
  if (!blitTried_) {
    // Set before the search, so a blit shader that fails to load or compile is tried once and not
    // again in every pass. Callers then get the invalid id.
    blitTried_ = true;
    blitShader_ = FindShader("blit");
  }
  return blitShader_;
}

GlGraphics::~GlGraphics() {
  // Meshes may outlive the renderer; their GPU side dies with the context, so they stop reporting.
  deadBuffers_.reset();
  // This also deletes the colour textures of the render targets, which are ordinary entries of
  // textures_. Only the framebuffer and the depth buffer of each target are left for the next
  // step.
  textures_.ForEach([](TextureId, Texture& t) { glDeleteTextures(1, &t.gl); });
  targets_.ForEach([](RenderTextureId, Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  });
  shaders_.ForEach([](ShaderId, Shader& s) {
    for (const auto& program : s.programs)
      if (program) glDeleteProgram(program->gl);
  });
  glDeleteBuffers(1, &blitVbo_);
  glDeleteVertexArrays(1, &blitVao_);
  const GLuint samplers[] = {nearestSampler_, linearClampSampler_, linearRepeatSampler_};
  glDeleteSamplers(3, samplers);
}

TextureSize GlGraphics::ScreenSize() const { return window_ ? window_->DrawableSize() : screenSize_; }

bool GlGraphics::SupportsImageEffects() {
  // A negative value means not tested yet. The test builds a 4x4 target with depth and the blit
  // shader, and both must work; the answer is kept, so the cost is paid once.
  if (imageEffects_ < 0) {
    RenderTextureId probe = CreateRenderTexture({.width = 4, .height = 4, .depth = true});
    imageEffects_ = probe && BlitShader() ? 1 : 0;
    if (probe) DestroyRenderTexture(probe);
  }
  return imageEffects_ == 1;
}

// ---- textures

TextureId GlGraphics::CreateTexture(const TextureDef& def, std::span<const std::uint8_t> pixels) {
  // Each refusal logs a line and returns an invalid id, so callers test the id. Pixels may be
  // empty, which reserves storage only; otherwise they must fill the picture exactly, for example
  // 64 bytes for 4x4 Rgba8.
  if (def.width <= 0 || def.height <= 0 || def.width > maxTextureSize_ || def.height > maxTextureSize_) {
    log::Warning("texture of " + std::to_string(def.width) + "x" + std::to_string(def.height) + " refused");
    return {};
  }
  const int texel = BytesPerTexel(def.format);
  if (!pixels.empty() && pixels.size() != static_cast<std::size_t>(def.width) * def.height * texel) {
    log::Warning("texture pixels do not match its size");
    return {};
  }
  Texture t{.width = def.width, .height = def.height, .def = def};
  if (!pixels.empty() && def.format == TextureFormat::Rgba8) {
    // Records which blocks of the picture hold any ink, for Trimmed to cut quads by. It describes
    // these pixels only, so UpdateTexture throws it away.
    t.ink = MapInk(pixels, def.width, def.height);
    // Inked all over, there is nothing to cut.
    if (std::all_of(t.ink.inked.begin(), t.ink.inked.end(), [](std::uint8_t inked) { return inked != 0; })) t.ink = {};
  }
  glGenTextures(1, &t.gl);
  glBindTexture(GL_TEXTURE_2D, t.gl);
  const bool alpha = def.format == TextureFormat::Alpha8;
  // True when the smaller levels are made here with Halve. A mipmapped texture that is Alpha8 or
  // has no pixels yet leaves them to glGenerateMipmap instead.
  const bool chain = def.filter == TextureFilter::Mipmapped && !pixels.empty() && !alpha;
  MipLevel level{def.width, def.height, FlipRows(pixels, def.width, def.height, texel)};
  // Levels finer than the screen ever samples are worked out and dropped: the coarser ones are
  // the same pictures as they would have been, and so is what is drawn.
  for (float scale = def.drawnAtMost; chain && scale > 0 && scale <= 0.5f && (level.width > 1 || level.height > 1); scale *= 2) {
    // The scale doubles with each halving until it passes 0.5. A drawnAtMost of 0.25 passes at
    // 0.25 and at 0.5, so two levels go and a 1024x512 picture is stored from 256x128 on. At 0.6,
    // or at 0, nothing is dropped.
    level = Halve(level.rgba, level.width, level.height);
    // The texture's width and height keep the full picture's size, so code that needs the stored
    // size has to shift them by this count, as DrawnMagnified does. UpdateTexture refuses such a
    // texture.
    ++t.dropped;
  }
  // Storage for the whole chain in one piece: given a level at a time, the driver held far more
  // than the chain (the wall's 512x1286 picture with its levels took 4.8 MB, not 3.5).
  int levels = 1;
  // Counts the halvings down to 1x1: 8x2 goes to 4x1, 2x1 and 1x1, which makes four levels with
  // the first. The storage reserved next cannot be resized, so the count has to cover every level
  // uploaded further down.
  if (def.filter == TextureFilter::Mipmapped)
    for (int w = level.width, h = level.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++levels;
  glTexStorage2D(GL_TEXTURE_2D, levels, alpha ? GL_R8 : GL_RGBA8, level.width, level.height);
  if (!pixels.empty())
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, level.width, level.height, alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    level.rgba.data());
  if (alpha) {
    // Shaders see white with the coverage in alpha, as from an RGBA texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  GLint wrap = def.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = def.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  // Only minification reads the smaller levels, so the mipmapped filter goes here, while
  // magnification stays linear.
  GLint min = def.filter == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (def.filter == TextureFilter::Mipmapped) {
    if (!chain) {
      glGenerateMipmap(GL_TEXTURE_2D);
    } else {
      // Starts from the finest level kept, which is already in level 0, and overwrites it with its
      // own half each time round. Level i is thus made from level i - 1, down to 1x1.
      for (int i = 1; level.width > 1 || level.height > 1; ++i) {
        level = Halve(level.rgba, level.width, level.height);
        glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        level.rgba.data());
      }
    }
  }
  return textures_.Insert(t);
}

TextureId GlGraphics::LoadTexture(const std::string& path, const TextureDef& def) {
  auto image = LoadPng(path);
  if (!image) return {};
  // The size comes from the picture, whatever the caller's definition says; filter, wrap and the
  // rest are taken as given. A picture that cannot be loaded gives an invalid id.
  TextureDef d = def;
  d.width = image->width;
  d.height = image->height;
  return CreateTexture(d, image->rgba);
}

bool GlGraphics::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> pixels) {
  Texture* t = textures_.Get(texture);
  // Any mismatch returns false and leaves the texture as it was: an unknown id, dropped levels, a
  // rectangle that is empty or sticks out, or a pixel count that does not fit it.
  if (!t || t->dropped > 0 || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width ||
      y + height > t->height ||
      pixels.size() != static_cast<std::size_t>(width) * height * BytesPerTexel(t->def.format))
    return false;
  glBindTexture(GL_TEXTURE_2D, t->gl);
  // The new pixels may put ink into blocks recorded as bare, and a quad cut by the old record
  // would lose them. Without a record, Trimmed leaves the quads whole.
  t->ink = {};
  stats_.texturePixels += static_cast<long long>(width) * height;
  std::vector<std::uint8_t> flipped = FlipRows(pixels, width, height, BytesPerTexel(t->def.format));
  // The caller counts y from the picture's top, GL from its foot. In a texture 256 high, a patch
  // at y = 10 that is 20 high starts at GL row 256 - 10 - 20 = 226.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, t->height - y - height, width, height,
                  t->def.format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  if (t->def.filter == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void GlGraphics::DestroyTexture(TextureId texture) {
  if (texture == white_) return;
  if (auto t = textures_.Take(texture)) glDeleteTextures(1, &t->gl);
}

std::optional<TextureSize> GlGraphics::GetTextureSize(TextureId texture) const {
  const Texture* t = textures_.Get(texture);
  if (!t) return std::nullopt;
  return TextureSize{t->width, t->height};
}

// ---- render targets

RenderTextureId GlGraphics::CreateRenderTexture(const RenderTextureDef& def) {
  // The colour side is a normal texture in textures_, so a later pass can sample it like any
  // picture. The target owns it, and DestroyRenderTexture frees both.
  TextureId color = CreateTexture({.width = def.width, .height = def.height, .filter = def.filter});
  if (!color) return {};
  Target t{.color = color, .width = def.width, .height = def.height};
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_.Get(color)->gl, 0);
  if (def.depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // With a stencil beside the depth, for the marks materials leave (StencilMode).
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, def.width, def.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Leaves the screen's framebuffer bound, whatever was bound before. A pass must therefore call
  // BindTarget after any target it creates, not before.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Warning("off-screen target " + std::to_string(def.width) + "x" + std::to_string(def.height) +
                 " is incomplete (status " + std::to_string(status) + ")");
    glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    DestroyTexture(color);
    return {};
  }
  return targets_.Insert(t);
}

void GlGraphics::DestroyRenderTexture(RenderTextureId target) {
  if (auto t = targets_.Take(target)) {
    glDeleteFramebuffers(1, &t->fbo);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    DestroyTexture(t->color);
  }
  // If the target came from the pool, its entry has to go too, or AcquireTemporary would hand out
  // an id that no longer exists.
  std::erase_if(temporaries_, [&](const Temporary& tmp) { return tmp.id == target; });
}

TextureId GlGraphics::ColorTexture(RenderTextureId target) const {
  const Target* t = targets_.Get(target);
  return t ? t->color : TextureId{};
}

std::optional<TextureSize> GlGraphics::GetRenderTextureSize(RenderTextureId target) const {
  const Target* t = targets_.Get(target);
  if (!t) return std::nullopt;
  return TextureSize{t->width, t->height};
}

RenderTextureId GlGraphics::AcquireTemporary(int width, int height, bool depth) {
  // Serves as the pool's clock: ages are measured in calls to this method, not in time or frames.
  ++acquisitions_;
  for (Temporary& t : temporaries_)
    if (!t.inUse && t.width == width && t.height == height && t.depth == depth) {
      // A target is reused only when its size and depth match exactly, and it still holds what its
      // last user drew. It stays reserved until ReleaseTemporary is called with its id, and a
      // reserved one is never removed by the trimming there.
      t.inUse = true;
      t.lastAcquired = acquisitions_;
      return t.id;
    }
  RenderTextureId id = CreateRenderTexture({.width = width, .height = height, .depth = depth});
  if (id) temporaries_.push_back({id, width, height, depth, true, acquisitions_});
  return id;
}

void GlGraphics::ReleaseTemporary(RenderTextureId target) {
  for (Temporary& t : temporaries_)
    if (t.id == target) t.inUse = false;
  // A frame needs a few; more free ones are left over from sizes the screen no longer has.
  constexpr std::size_t kKeepFree = 4;
  // Nor is one kept that no pass has asked for in this many acquisitions (some frames): the
  // scene's scaled target of a scale it has left, 3 MB at 540x960 and 12 at 1080x1920.
  constexpr std::uint64_t kStale = 32;
  // The ids are collected first because DestroyRenderTexture erases from temporaries_, which must
  // not happen while a loop runs over it. A free target last acquired at count 10 survives at 42,
  // as 32 is not above the limit, and goes at 43.
  std::vector<RenderTextureId> stale;
  for (const Temporary& t : temporaries_)
    if (!t.inUse && acquisitions_ - t.lastAcquired > kStale) stale.push_back(t.id);
  for (RenderTextureId id : stale) DestroyRenderTexture(id);  // also drops it from the pool
  std::size_t free = static_cast<std::size_t>(
      std::count_if(temporaries_.begin(), temporaries_.end(), [](const Temporary& t) { return !t.inUse; }));
  while (free > kKeepFree) {
    // New entries are appended, so the first free one is the one created longest ago, even if it
    // was used recently. With six free, the first two go.
    auto oldest = std::find_if(temporaries_.begin(), temporaries_.end(), [](const Temporary& t) { return !t.inUse; });
    DestroyRenderTexture(oldest->id);  // also drops it from the pool
    --free;
  }
}

// ---- shaders

std::unique_ptr<GlGraphics::Program> GlGraphics::Compile(const ShaderSource& source, std::string_view defines) {
  // The fragment stage is compiled only when the vertex stage succeeded. On any failure the shader
  // or program objects made so far are deleted and null comes back, with the reason already
  // logged.
  GLuint vs = CompileStage(GL_VERTEX_SHADER, WithDefines(source.vertex, defines), source.name);
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, WithDefines(source.fragment, defines), source.name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return nullptr;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Slots take effect at link time, so this has to come before glLinkProgram. Names a shader does
  // not use do no harm.
  for (GLuint a = 0; a < std::size(kAttributeNames); ++a) glBindAttribLocation(p, a, kAttributeNames[a]);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here. GL frees it together with the program, so
  // nobody needs to keep its name.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(p, sizeof info, nullptr, info);
    log::Warning("shader " + source.name + " does not link: " + info);
    glDeleteProgram(p);
    return nullptr;
  }
  auto program = std::make_unique<Program>();
  program->gl = p;
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  glUseProgram(p);
  // Units are handed out in the order of the uniform list. SetUniforms counts them again by
  // walking the same list, so neither the order of the list nor the rule for which entries take a
  // unit may change on one side alone.
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    std::string n(name, static_cast<std::size_t>(length));
    // GL reports an array under its first element, such as "_Bones[0]". The ending is cut so that
    // the name matches kBuiltinNames and the material's properties; the location is still looked
    // up by the full name.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
    Uniform u{n, type, glGetUniformLocation(p, name), size, -1};
    for (int b = 0; b < kBuiltinCount; ++b)
      if (n == kBuiltinNames[b]) u.builtin = b;
    // Samplers keep one texture unit each for the program's life.
    if (type == GL_SAMPLER_2D) glUniform1i(u.location, unit++);
    program->uniforms.push_back(std::move(u));
  }
  return program;
}

ShaderId GlGraphics::FindShader(std::string_view name) {
  // Only successes are remembered: a name that fails is loaded and compiled again at the next
  // call, so callers should keep the result. Only the program without defines is built here;
  // ProgramFor adds the other variants when a draw first needs them.
  if (auto it = shaderByName_.find(std::string(name)); it != shaderByName_.end()) return it->second;
  auto source = LoadShaderSource(name);
  if (!source) return {};
  auto program = Compile(*source, "");
  if (!program) return {};
  Shader s{std::move(*source)};
  s.programs[0] = std::move(program);
  ShaderId id = shaders_.Insert(std::move(s));
  shaderByName_[std::string(name)] = id;
  return id;
}

GlGraphics::Program* GlGraphics::ProgramFor(ShaderId shader, bool skinned, bool vertexLighting) {
  Shader* s = shaders_.Get(shader);
  if (!s) return nullptr;
  // Bit 0 stands for skinning and bit 1 for vertex lighting: 0 is plain, 1 skinned, 2 vertex lit
  // and 3 both.
  const std::size_t variant = (skinned ? 1u : 0u) | (vertexLighting ? 2u : 0u);
  if (!s->tried[variant]) {
    s->tried[variant] = true;
    std::string defines;
    if (skinned) defines += "#define SKINNED 1\n";
    if (vertexLighting) defines += "#define VERTEX_LIGHTING 1\n";
    s->programs[variant] = Compile(s->source, defines);
  }
  // A variant that did not compile falls back to the plain program, so the object is still drawn,
  // without its bones or its vertex lighting. Because of the tried flag, the failure costs one
  // attempt and not one per draw.
  return s->programs[variant] ? s->programs[variant].get() : s->programs[0].get();
}

// ---- meshes

GlGraphics::GpuMesh* GlGraphics::Upload(const Mesh& mesh) {
  auto* gpu = dynamic_cast<GpuMesh*>(mesh.gpu.get());
  // The usual way out: buffers of the right version are returned without any GL call. Going
  // further needs the mesh's streams in memory, hence the exception below when they have been
  // released.
  if (gpu && gpu->version == mesh.Version()) return gpu;
  if (mesh.Released()) throw std::logic_error("a mesh was edited after its streams went to the GPU");
  if (!gpu) {
    auto fresh = std::make_shared<GpuMesh>();
    fresh->dead = deadBuffers_;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    gpu = fresh.get();
    // The buffers are a cache on a mesh the caller passes as const, so the constness is lifted for
    // this pointer alone. The mesh then owns them and queues them for deletion when it goes.
    const_cast<Mesh&>(mesh).gpu = std::move(fresh);
  }
  ++stats_.meshUploads;
  std::size_t n = mesh.vertices.size();
  gpu->lo = n ? mesh.vertices[0] : Vec3{};
  gpu->hi = gpu->lo;
  float reach = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = mesh.vertices[i];
    gpu->lo = {std::min(gpu->lo.x, p.x), std::min(gpu->lo.y, p.y), std::min(gpu->lo.z, p.z)};
    gpu->hi = {std::max(gpu->hi.x, p.x), std::max(gpu->hi.y, p.y), std::max(gpu->hi.z, p.z)};
    if (i < mesh.normals.size())
      reach = std::max({reach, std::fabs(mesh.normals[i].x), std::fabs(mesh.normals[i].y), std::fabs(mesh.normals[i].z)});
  }
  // The reach is the largest component of any normal, added on all sides. Unit normals widen the
  // box by at most 1, which may draw a mesh just out of view but does not cull one whose spread
  // corners still show.
  gpu->lo = gpu->lo - Vec3{reach, reach, reach};
  gpu->hi = gpu->hi + Vec3{reach, reach, reach};
  gpu->skinned = !mesh.boneWeights.empty();
  const std::size_t stride = gpu->skinned ? sizeof(Vertex) : kPlainVertexBytes;
  std::vector<std::uint8_t> vertices(n * stride);
  for (std::size_t i = 0; i < n; ++i) {
    Vertex v;
    const Vec3& p = mesh.vertices[i];
    // Defaults for streams that are missing or shorter than the vertices: facing -z, uv 0, white,
    // and wholly on bone 0. Each stream below overwrites its part only for the vertices it covers.
    v = {{p.x, p.y, p.z}, {0, 0, -1}, {0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    if (i < mesh.normals.size())
      v.normal[0] = mesh.normals[i].x, v.normal[1] = mesh.normals[i].y, v.normal[2] = mesh.normals[i].z;
    if (i < mesh.uv.size()) v.uv[0] = mesh.uv[i].x, v.uv[1] = mesh.uv[i].y;
    if (i < mesh.colors.size()) {
      const Color& c = mesh.colors[i];
      v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b), v.color[3] = ToByte(c.a);
    }
    if (i < mesh.boneWeights.size()) {
      const BoneWeight& w = mesh.boneWeights[i];
      for (int k = 0; k < 4; ++k) {
        // An index past the largest bone count goes to bone 0, so that the shader does not read
        // outside its bone array.
        v.boneIndex[k] = w.bone[k] < kMaxBones ? w.bone[k] : 0;
        v.boneWeight[k] = w.weight[k];
      }
    }
    // Copies only the leading stride bytes: 36 without bones, which ends just before boneIndex, or
    // all 56.
    std::memcpy(vertices.data() + i * stride, &v, stride);
  }
  // Two bytes an index wherever the vertices allow it.
  gpu->shortIndices = n <= 0x10000;
  // With 65536 vertices the highest index is 65535, which still fits in two bytes; one vertex more
  // needs four.
  const std::size_t indexBytes = gpu->shortIndices ? 2 : 4;
  std::size_t total = 0;
  for (int s = 0; s < mesh.SubMeshCount(); ++s) total += mesh.Triangles(s).size();
  std::vector<std::uint8_t> indices(total * indexBytes);
  gpu->submeshes.clear();
  std::size_t next = 0;
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    const auto& tri = mesh.Triangles(s);
    // All submeshes lie one after another in a single index buffer, and their starts count
    // indices, not bytes. Two submeshes of 6 and 9 indices become (0, 6) and (6, 9).
    gpu->submeshes.emplace_back(static_cast<GLsizei>(next), static_cast<GLsizei>(tri.size()));
    for (std::uint32_t index : tri) {
      const std::uint32_t inside = index < n ? index : 0;  // never read past the buffer
      if (gpu->shortIndices) {
        const auto narrow = static_cast<std::uint16_t>(inside);
        std::memcpy(indices.data() + next * 2, &narrow, 2);
      } else {
        std::memcpy(indices.data() + next * 4, &inside, 4);
      }
      ++next;
    }
  }
  // The vertex array must be bound before the index buffer, because it remembers that binding and
  // the attribute layout. Drawing then needs to bind only the vertex array.
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_DYNAMIC_DRAW);
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  const auto bytes = static_cast<GLsizei>(stride);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, bytes, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, bytes, at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, bytes, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, bytes, at(offsetof(Vertex, color)));
  if (gpu->skinned) {
    glEnableVertexAttribArray(kBoneIndex);
    glVertexAttribPointer(kBoneIndex, 4, GL_UNSIGNED_BYTE, GL_FALSE, bytes, at(offsetof(Vertex, boneIndex)));
    glEnableVertexAttribArray(kBoneWeight);
    glVertexAttribPointer(kBoneWeight, 4, GL_FLOAT, GL_FALSE, bytes, at(offsetof(Vertex, boneWeight)));
  } else {
    // A mesh may have had bone weights at its last upload, and its vertex array would remember the
    // slots as enabled. Switched off, they read the constants set in the constructor.
    glDisableVertexAttribArray(kBoneIndex);
    glDisableVertexAttribArray(kBoneWeight);
  }
  glBindVertexArray(0);
  gpu->version = mesh.Version();
  // Comes last, since the streams are needed up to here. From then on the mesh has no vertices in
  // memory, and Render recognises it by Released().
  if (mesh.gpuOnly) const_cast<Mesh&>(mesh).ReleaseStreams();
  return gpu;
}

void GlGraphics::CollectGarbage() {
  // Runs at the start of Render, where the context is current and the pass has not yet bound any
  // buffer, so names queued by mesh destructors can be deleted here.
  for (const auto& [vao, vbo, ibo] : *deadBuffers_) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
  deadBuffers_->clear();
}

// ---- passes

bool GlGraphics::BindTarget(RenderTarget target, int& width, int& height) {
  // Binds the framebuffer and reports its size in pixels. False means there is nothing to draw
  // into, such as a screen of zero size or a destroyed target, and each pass then stops at once.
  if (target.IsScreen()) {
    TextureSize s = ScreenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = s.width, height = s.height;
    return width > 0 && height > 0;
  }
  const Target* t = targets_.Get(target.texture);
  if (!t) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  width = t->width, height = t->height;
  return true;
}

// Every setting is written in both directions, on or off, because the draw before may have left it
// either way.
void GlGraphics::ApplyMaterialState(const Material& m) {
  switch (m.blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Colour blends by alpha; the target's alpha accumulates coverage, so captures stay opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the colour scaled by its alpha and keeps the target's own alpha untouched.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
  if (m.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(m.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  if (m.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
  switch (m.stencil) {
    case StencilMode::None:
      glDisable(GL_STENCIL_TEST);
      break;
    case StencilMode::Mark:
    case StencilMode::Unmark:
      // Writes 1 for Mark or 0 for Unmark, and only where the pixel also passes the depth test: a
      // hidden part leaves the mark as it was.
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_ALWAYS, m.stencil == StencilMode::Mark ? 1 : 0, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glStencilMask(0xff);
      break;
    case StencilMode::SkipMarked:
      // Draws wherever the mark is not 1. The write mask of 0 keeps the marks, and it stays in
      // force after this draw, which is why Render opens it again before clearing.
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_NOTEQUAL, 1, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glStencilMask(0);
      break;
  }
}

void GlGraphics::UseSampler(int unit, GLuint sampler) {
  // Remembers the sampler of each unit to save repeated calls, so samplers have to be bound
  // through here or the record goes stale. Sampler 0 returns the unit to the texture's own filter
  // and wrap.
  if (unit < 0 || static_cast<std::size_t>(unit) >= unitSamplers_.size() || unitSamplers_[unit] == sampler) return;
  glBindSampler(static_cast<GLuint>(unit), sampler);
  unitSamplers_[unit] = sampler;
}

bool GlGraphics::DrawnMagnified(const DrawItem& item, const Program& program, const PassState& pass) const {
  const Texture* t = textures_.Get(item.material->mainTexture());
  // Only a mipmapped texture gains from the question. With bones the mesh's own positions do not
  // tell where it is drawn, so the texel step cannot be measured from them.
  if (!t || t->def.filter != TextureFilter::Mipmapped || !item.bones.empty()) return false;
  Vec2 texels{static_cast<float>(std::max(1, t->width >> t->dropped)),
              static_cast<float>(std::max(1, t->height >> t->dropped))};
  // The lit shader tiles by _MainTex_ST (none set or all zero: no tiling); the others take the uvs as they are.
  const bool tiles = std::any_of(program.uniforms.begin(), program.uniforms.end(),
                                 [](const Uniform& u) { return u.name == "_MainTex_ST"; });
  if (tiles && item.material->HasProperty("_MainTex_ST")) {
    // Tiling packs more texels into one unit of uv: a scale of 3 over a 256 texel level counts as
    // 768. The sign only mirrors the picture, so it is dropped.
    const Vec4 st = item.material->GetVector("_MainTex_ST");
    if (st.x != 0 || st.y != 0 || st.z != 0 || st.w != 0) texels = {texels.x * std::fabs(st.x), texels.y * std::fabs(st.y)};
  }
  // A step a hair over one texel picks the finest level all but entirely: no colour moves.
  constexpr float kOneTexel = 1.001f;
  // True when neighbouring pixels lie at most about one texel apart, so only the finest stored
  // level would be sampled. SetUniforms can then use a linear sampler that reads that one level.
  return LargestTexelStep(pass.viewProjection * item.objectToWorld, {pass.width, pass.height}, *item.mesh,
                          item.submesh, texels) <= kOneTexel;
}

const Mesh* GlGraphics::Trimmed(GpuMesh& gpu, const DrawItem& item) {
  const Material& m = *item.material;
  // Only where a texel without ink leaves the pixel as it was: blended by its alpha, no depth or
  // mark written, by the plain shader whose alpha is the texture's times the colours.
  if ((m.blend != BlendMode::Alpha && m.blend != BlendMode::Additive) || m.depthWrite ||
      m.stencil != StencilMode::None)
    return nullptr;
  const Shader* shader = shaders_.Get(m.shader);
  const Texture* t = textures_.Get(m.mainTexture());
  // With repeat, uvs beyond the edge land on inked parts again, and a coarser level mixes
  // neighbouring texels, so blocks bare in the full picture need not be bare there. Null tells
  // Render to draw the quad as it is.
  if (!shader || shader->source.name != "unlit" || !t || t->ink.Empty() || t->dropped > 0 ||
      t->def.wrap != TextureWrap::Clamp)
    return nullptr;
  // There is one slot per mesh, and "does not cut" is kept in it as well, so a static quad is
  // examined once. Another picture, submesh or version replaces the slot.
  if (gpu.trimmedFor != m.mainTexture().value || gpu.trimmedSubmesh != item.submesh ||
      gpu.trimmedVersion != gpu.version) {
    gpu.trimmedFor = m.mainTexture().value;
    gpu.trimmedSubmesh = item.submesh;
    gpu.trimmedVersion = gpu.version;
    std::optional<Mesh> cut = TrimmedQuad(*item.mesh, item.submesh, t->ink);
    gpu.trimmed = cut ? std::make_unique<Mesh>(std::move(*cut)) : nullptr;
  }
  return gpu.trimmed.get();
}

void GlGraphics::SetUniforms(const Program& program, const Material* material, const PassState& pass,
                             const DrawItem* item, bool plainMainTexture) {
  // Must go up for every sampler in the list, whether or not its texture exists, to stay in step
  // with the units Compile assigned.
  int unit = 0;
  for (const Uniform& u : program.uniforms) {
    if (u.builtin >= 0) {
      const Lighting& l = *pass.lighting;
      switch (u.builtin) {
        case kObjectToWorld:
          glUniformMatrix4fv(u.location, 1, GL_FALSE, item ? item->objectToWorld.m : Mat4{}.m);
          break;
        case kMatrixVP:
          glUniformMatrix4fv(u.location, 1, GL_FALSE, pass.viewProjection.m);
          break;
        case kMatrixV:
          glUniformMatrix4fv(u.location, 1, GL_FALSE, pass.view.m);
          break;
        case kNormalMatrix: {
          float nm[9];
          NormalMatrix(item ? item->objectToWorld : Mat4{}, nm);
          glUniformMatrix3fv(u.location, 1, GL_FALSE, nm);
          break;
        }
        case kScreenParams:
          glUniform4f(u.location, pass.width, pass.height, 1 / pass.width, 1 / pass.height);
          break;
        case kLightDir: {
          Vec3 d = Normalized(l.towardsLight);
          glUniform3f(u.location, d.x, d.y, d.z);
          break;
        }
        case kLightColor:
          glUniform4f(u.location, l.lightColor.r, l.lightColor.g, l.lightColor.b, l.lightColor.a);
          break;
        case kAmbientColor:
          glUniform4f(u.location, l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a);
          break;
        case kRimColor:
          glUniform4f(u.location, l.rim.r, l.rim.g, l.rim.b, l.rim.a);
          break;
        case kCameraPos:
          glUniform3f(u.location, pass.cameraPos.x, pass.cameraPos.y, pass.cameraPos.z);
          break;
        case kBones:
          if (item && !item->bones.empty()) {
            // The smaller of the two counts keeps GL from reading past the end of item->bones when
            // the shader's array is longer, and from sending more matrices than that array holds.
            GLsizei count = static_cast<GLsizei>(std::min<std::size_t>(item->bones.size(), u.size));
            glUniformMatrix4fv(u.location, count, GL_FALSE, item->bones.front().m);
          }
          break;
      }
      continue;
    }
    if (u.type == GL_SAMPLER_2D) {
      TextureId id = material ? material->GetTexture(u.name) : TextureId{};
      const Texture* t = textures_.Get(id);
      if (!t) t = textures_.Get(white_);
      // Set for every sampler on every draw, mostly to 0, so that a linear or nearest sampler left
      // by an earlier draw cannot leak into this one. It uses unit before the line below moves it
      // on.
      UseSampler(unit, plainMainTexture && u.name == "_MainTex"
                           ? (t->def.wrap == TextureWrap::Repeat ? linearRepeatSampler_ : linearClampSampler_)
                           : 0);
      glActiveTexture(GL_TEXTURE0 + unit++);
      glBindTexture(GL_TEXTURE_2D, t->gl);
      continue;
    }
    if (!material) continue;
    auto it = material->Properties().find(u.name);
    if (it == material->Properties().end()) {
      // A value the material leaves unset must not keep what the draw before set: a program's
      // uniforms outlive the material that wrote them. An unset colour reads as white, so a bare
      // material draws its vertex colours and texture; an unset tiling is no tiling; the rest 0.
      if (u.name == "_Color") {
        glUniform4f(u.location, 1, 1, 1, 1);
      } else if (u.name.ends_with("_ST")) {
        glUniform4f(u.location, 1, 1, 0, 0);
      } else {
        switch (u.type) {
          case GL_FLOAT: glUniform1f(u.location, 0); break;
          case GL_FLOAT_VEC2: glUniform2f(u.location, 0, 0); break;
          case GL_FLOAT_VEC3: glUniform3f(u.location, 0, 0, 0); break;
          case GL_FLOAT_VEC4: glUniform4f(u.location, 0, 0, 0, 0); break;
          case GL_INT: glUniform1i(u.location, 0); break;
          default: break;
        }
      }
      continue;
    }
    const Material::Value& v = it->second;
    // Numbers and vectors convert into each other as the shader asks: a float of 0.5 fills a vec3
    // as (0.5, 0.5, 0.5), and a vector given to a float uniform supplies its x.
    Vec4 vec = std::holds_alternative<Vec4>(v) ? std::get<Vec4>(v) : Vec4{};
    float f = std::holds_alternative<float>(v) ? std::get<float>(v) : vec.x;
    if (std::holds_alternative<float>(v)) vec = {f, f, f, f};
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, f);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, vec.x, vec.y);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(u.location, vec.x, vec.y, vec.z);
        break;
      case GL_FLOAT_VEC4:
        glUniform4f(u.location, vec.x, vec.y, vec.z, vec.w);
        break;
      case GL_INT:
        glUniform1i(u.location, static_cast<GLint>(f));
        break;
      default:
        break;
    }
  }
}

void GlGraphics::Render(const CameraView& view, const DrawList& list, RenderTarget target) {
  CollectGarbage();
  int width = 0, height = 0;
  if (!BindTarget(target, width, height)) return;
  int vx = static_cast<int>(view.viewportX * width), vy = static_cast<int>(view.viewportY * height);
  // At least one pixel each way, since the aspect ratio below divides by the height.
  int vw = std::max(1, static_cast<int>(view.viewportW * width)),
      vh = std::max(1, static_cast<int>(view.viewportH * height));
  glViewport(vx, vy, vw, vh);
  if (view.clear != ClearFlags::Nothing) {
    // glClear ignores the viewport, so the scissor confines it to this camera's part of the
    // target. It also obeys the write masks, which an earlier draw may have left closed, so depth
    // and stencil are opened first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (view.clear == ClearFlags::ColorAndDepth) {
      glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }

  PassState pass;
  pass.view = view.worldToCamera;
  pass.viewProjection = view.Projection(static_cast<float>(vw) / static_cast<float>(vh)) * view.worldToCamera;
  // The camera sits at the origin of its own space; taking that point back through the inverse
  // view gives its place in the world.
  pass.cameraPos = view.worldToCamera.RigidInverse().TransformPoint({});
  pass.width = static_cast<float>(vw);
  pass.height = static_cast<float>(vh);
  pass.lighting = &list.lighting;

  // Opaque draws in queue order, then see-through ones back to front so blending composes.
  struct Keyed {
    int queue, layer, order;
    float depth;
    std::size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.items.size());
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& it = list.items[i];
    // A released mesh has no vertices in memory but is still on the GPU, so an empty vertex list
    // alone does not rule an item out.
    if (!it.mesh || !it.material || (it.mesh->vertices.empty() && !it.mesh->Released())) continue;
    Vec3 centre = it.objectToWorld.TransformPoint(it.sortPoint);
    float depth = view.worldToCamera.TransformPoint(centre).z;  // more negative is farther
    keyed.push_back({it.material->renderQueue, it.sortingLayer, it.sortingOrder, depth, i});
  }
  // Queue, layer and order decide first, and depth counts only between equal items from the
  // transparent queue on: -10 sorts before -2, so the farther one is drawn first. The sort is
  // stable, so remaining ties keep the order of the list.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.queue >= queue::kTransparent) return a.depth < b.depth;
    return false;
  });

  // Starts empty in each pass, because Compile and Blit change the bound program without telling
  // this loop.
  const Program* current = nullptr;
  for (const Keyed& k : keyed) {
    const DrawItem& item = list.items[k.index];
    GpuMesh* gpu = Upload(*item.mesh);
    if (item.submesh < 0 || static_cast<std::size_t>(item.submesh) >= gpu->submeshes.size()) continue;
    // Bones move skinned vertices away from where the mesh has them; those always draw.
    if (item.bones.empty() && OutsideView(pass.viewProjection * item.objectToWorld, gpu->lo, gpu->hi)) {
      ++stats_.culled;
      continue;
    }
    auto [first, count] = gpu->submeshes[item.submesh];
    if (count == 0) continue;
    // Skinning needs both weights in the mesh and bones in the item. A skinned mesh drawn without
    // bones takes the plain program and appears as modelled.
    Program* program =
        ProgramFor(item.material->shader, gpu->skinned && !item.bones.empty(), item.material->vertexLighting);
    if (!program) continue;
    if (program != current) {
      glUseProgram(program->gl);
      current = program;
    }
    ApplyMaterialState(*item.material);
    // Asked only for orthographic views, where the texel step is the same all over a flat quad; in
    // perspective it changes with distance.
    const bool plain = view.orthographic && DrawnMagnified(item, *program, pass);
    stats_.plainSampled += plain;
    if (const Mesh* cut = plain ? Trimmed(*gpu, item) : nullptr) {
      ++stats_.trimmed;
      // An empty cut means the quad shows no ink at all, so there is nothing to draw. Otherwise
      // the cut mesh takes over buffers and index range, while transform and material still come
      // from the item.
      if (cut->Triangles(0).empty()) continue;
      gpu = Upload(*cut);
      first = gpu->submeshes[0].first;
      count = gpu->submeshes[0].second;
    }
    SetUniforms(*program, item.material, pass, &item, plain);
    glBindVertexArray(gpu->vao);
    // GL wants the start in bytes, so the first index is multiplied by the index size: index 6
    // lies at byte 12 with short indices and at byte 24 with long ones.
    glDrawElements(GL_TRIANGLES, count, gpu->shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * (gpu->shortIndices ? 2 : 4)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlGraphics::Blit(TextureId source, RenderTarget target, const Material* material) {
  int width = 0, height = 0;
  if (!BindTarget(target, width, height)) return;
  Material copy(BlitShader());
  copy.SetTexture("_MainTex", source);
  const Material* m = material ? material : &copy;
  Program* program = ProgramFor(m->shader, false, false);
  // A material whose shader is missing is replaced by the plain copy, so the source still reaches
  // the target. Only when the blit shader is unusable too is the pass skipped.
  if (!program) program = ProgramFor(BlitShader(), false, false);
  if (!program) return;
  // A pass that read the texture it writes would be undefined: refuse it.
  if (!target.IsScreen() && ColorTexture(target.texture) == source) {
    log::Warning("full-screen pass into its own source skipped");
    return;
  }
  glViewport(0, 0, width, height);
  ApplyMaterialState(*m);
  // These come after the material's state in order to override it; of that, blending and stencil
  // remain.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // The covering triangle winds counter-clockwise, which counts as a back face here, so a material
  // that culls back faces would erase the whole pass.
  glDisable(GL_CULL_FACE);
  glUseProgram(program->gl);
  // The pass reads the source as its main texture whatever the material held before.
  Material pass = *m;
  pass.SetTexture("_MainTex", source);
  Lighting none;
  PassState state;
  state.width = static_cast<float>(width);
  state.height = static_cast<float>(height);
  state.lighting = &none;
  // Has to run before the nearest filter is chosen below, because it sets the sampler of every
  // unit the program uses. That choice needs the same whole factor both ways: 540x960 onto
  // 1080x1920 qualifies, onto 1080x1440 it does not.
  SetUniforms(*program, &pass, state, nullptr);
  // The scaled scene stretched onto the screen at twice its size (or any whole multiple): each of
  // its pixels becomes a block of one colour, crisp, where the linear filter only blurred it, and
  // the software renderer fetches one texel a pixel instead of four.
  if (const Texture* t = textures_.Get(source);
      !material && t && width % t->width == 0 && height % t->height == 0 && width / t->width == height / t->height)
    UseSampler(0, nearestSampler_);
  glBindVertexArray(blitVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Gives unit 0 back to the texture's own filter, so the nearest one ends with this pass.
  UseSampler(0, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

std::optional<Image> GlGraphics::ReadPixels(RenderTarget target) {
  int width = 0, height = 0;
  if (!BindTarget(target, width, height)) return std::nullopt;
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows run bottom up; pictures run top down.
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in, using one spare row. With a height of 5, rows 0 and 4 and rows
  // 1 and 3 trade places, and row 2 is already right.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = image.rgba.data() + y * row;
    std::uint8_t* b = image.rgba.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

// Blocks until all GL commands issued so far are complete, so a time taken after it includes the
// drawing itself and not just the calls.
void GlGraphics::Finish() { glFinish(); }

}  // namespace crux::engine::gfx
