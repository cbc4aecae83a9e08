#pragma once
// Graphics on OpenGL ES 3.0 (libepoxy). Needs a current context (a Window) for its whole life.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/SlotMap.h"
#include "engine/gfx/Sampling.h"
#include "engine/gfx/ShaderSource.h"
#include "platform/Graphics.h"

namespace crux::engine::gfx {

class Window;

class GlGraphics final : public crux::gfx::Graphics {
 public:
  // `window` gives the screen's size; without one (a context made elsewhere) the screen is
  // whatever framebuffer 0 is, sized by `SetScreenSize`.
  explicit GlGraphics(Window* window);
  ~GlGraphics() override;
  GlGraphics(const GlGraphics&) = delete;
  GlGraphics& operator=(const GlGraphics&) = delete;

  crux::gfx::TextureSize ScreenSize() const override;
  void SetScreenSize(crux::gfx::TextureSize size) { screenSize_ = size; }
  bool SupportsImageEffects() override;

  crux::gfx::TextureId CreateTexture(const crux::gfx::TextureDef& def,
                                     std::span<const std::uint8_t> pixels = {}) override;
  crux::gfx::TextureId LoadTexture(const std::string& path, const crux::gfx::TextureDef& def = {}) override;
  bool UpdateTexture(crux::gfx::TextureId texture, int x, int y, int width, int height,
                     std::span<const std::uint8_t> pixels) override;
  void DestroyTexture(crux::gfx::TextureId texture) override;
  std::optional<crux::gfx::TextureSize> GetTextureSize(crux::gfx::TextureId texture) const override;

  crux::gfx::RenderTextureId CreateRenderTexture(const crux::gfx::RenderTextureDef& def) override;
  void DestroyRenderTexture(crux::gfx::RenderTextureId target) override;
  crux::gfx::TextureId ColorTexture(crux::gfx::RenderTextureId target) const override;
  std::optional<crux::gfx::TextureSize> GetRenderTextureSize(crux::gfx::RenderTextureId target) const override;
  crux::gfx::RenderTextureId AcquireTemporary(int width, int height, bool depth) override;
  void ReleaseTemporary(crux::gfx::RenderTextureId target) override;

  crux::gfx::ShaderId FindShader(std::string_view name) override;

  void Render(const crux::gfx::CameraView& view, const crux::gfx::DrawList& list,
              crux::gfx::RenderTarget target) override;
  void Blit(crux::gfx::TextureId source, crux::gfx::RenderTarget target, const crux::gfx::Material* material) override;
  std::optional<crux::gfx::Image> ReadPixels(crux::gfx::RenderTarget target) override;

  // Waits for the GPU: benchmarks time whole frames with it.
  void Finish();
  // Frees the GPU side of meshes that were destroyed since the last call; Render calls it.
  void CollectGarbage();

  struct Stats {
    int drawCalls = 0;
    int meshUploads = 0;
    int culled = 0;  // draws left out as outside the view
    long long texturePixels = 0;  // texels sent by UpdateTexture
    int plainSampled = 0;  // draws of a magnified mipmapped picture given the plain linear filter
    int trimmed = 0;       // see-through quads drawn over their picture's inked blocks only
  };
  const Stats& FrameStats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 private:
  struct Texture {
    GLuint gl = 0;
    int width = 0, height = 0;  // as made; the finest level kept may be smaller (`dropped` halvings)
    crux::gfx::TextureDef def;
    int dropped = 0;
    InkMap ink;  // of a picture with see-through blocks, until it is updated
  };
  struct Target {
    GLuint fbo = 0, depth = 0;
    crux::gfx::TextureId color;
    int width = 0, height = 0;
  };
  struct Uniform {
    std::string name;  // without "[0]"
    GLenum type;
    GLint location;
    GLint size;
    int builtin;  // index into the built-in uniforms, or -1 for a material property
  };
  struct Program {
    GLuint gl = 0;
    std::vector<Uniform> uniforms;
  };
  struct Shader {
    ShaderSource source;
    // The program as written, then its variants by their #define lines (bit 0 SKINNED, bit 1
    // VERTEX_LIGHTING), each built on first use; one that does not compile stays null.
    std::array<std::unique_ptr<Program>, 4> programs;
    std::array<bool, 4> tried{true, false, false, false};
  };
  struct Temporary {
    crux::gfx::RenderTextureId id;
    int width, height;
    bool depth, inUse;
    std::uint64_t lastAcquired;  // the count of acquisitions when it was last handed out
  };
  struct PassState;

  std::unique_ptr<Program> Compile(const ShaderSource& source, std::string_view defines);
  Program* ProgramFor(crux::gfx::ShaderId shader, bool skinned, bool vertexLighting);
  // The plain copy, compiled the first time a frame needs it.
  crux::gfx::ShaderId BlitShader();
  bool BindTarget(crux::gfx::RenderTarget target, int& width, int& height);
  void ApplyMaterialState(const crux::gfx::Material& m);
  // `plainMainTexture`: the draw never reads a coarser level of its main texture, which is then
  // sampled with the plain linear filter whatever the texture's own.
  void SetUniforms(const Program& program, const crux::gfx::Material* material, const PassState& pass,
                   const crux::gfx::DrawItem* item, bool plainMainTexture = false);
  // What texture unit `unit` samples with: a sampler object, or 0 for the texture's own filter.
  void UseSampler(int unit, GLuint sampler);
  // True when the draw shows its mipmapped main texture at its own size or larger everywhere.
  bool DrawnMagnified(const crux::gfx::DrawItem& item, const Program& program, const PassState& pass) const;
  struct GpuMesh;
  // For a draw DrawnMagnified: its quad cut down to its picture's inked blocks (kept with the
  // mesh until either changes), or null where it draws whole.
  const crux::gfx::Mesh* Trimmed(GpuMesh& gpu, const crux::gfx::DrawItem& item);
  GpuMesh* Upload(const crux::gfx::Mesh& mesh);

  Window* window_;
  crux::gfx::TextureSize screenSize_;
  SlotMap<Texture, crux::gfx::TextureId> textures_;
  SlotMap<Target, crux::gfx::RenderTextureId> targets_;
  SlotMap<Shader, crux::gfx::ShaderId> shaders_;
  std::unordered_map<std::string, crux::gfx::ShaderId> shaderByName_;
  std::vector<Temporary> temporaries_;
  std::uint64_t acquisitions_ = 0;
  crux::gfx::TextureId white_;
  crux::gfx::ShaderId blitShader_;
  bool blitTried_ = false;
  GLuint blitVao_ = 0, blitVbo_ = 0;
  // A plain copy onto a whole multiple of its size samples nearest; a magnified mipmapped picture
  // the plain linear filter (clamped or repeating, as its texture wraps).
  GLuint nearestSampler_ = 0, linearClampSampler_ = 0, linearRepeatSampler_ = 0;
  std::array<GLuint, 16> unitSamplers_{};
  int imageEffects_ = -1;        // unknown
  GLint maxTextureSize_ = 2048;  // what ES 3.0 promises at least
  // GPU meshes whose Mesh is gone, freed at the next CollectGarbage.
  std::shared_ptr<std::vector<std::array<GLuint, 3>>> deadBuffers_;  // vao, vbo, ibo
  Stats stats_;
};

}  // namespace crux::engine::gfx
