/*
 * Turns a RockDef into a scene: camera, sky and background, wall, climbable pieces, decorations,
 * water, and if asked the cup and a canvas. BuildRockScene runs the steps in order and passes a
 * Builder through them, which carries the scene, the rock and the shared texture list. The camera
 * comes before the sky that hangs on it, and the grain texture before the wall and pieces that
 * wear it. Without graphics the objects and colliders are still made, with empty shader and
 * texture ids. FollowHeight and WaterSurface then move the background and the water while the
 * scene runs.
 */
#include "scenes/RockScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/MatchCanvas.h"
#include "effects/MatchScreen.h"
#include "effects/Parallax.h"
#include "effects/Rotate.h"
#include "engine/gfx/Procedural.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/UICanvas.h"
#include "scenes/RockMeshes.h"
#include "scenes/SceneTextures.h"

namespace crux {

using namespace crux::gfx;

namespace {

constexpr float kSkyZ = 90;
constexpr float kCloudTile = 18;

// Holds references to the scene and the rock, so it must not outlive the call that made it. The
// graphics pointer may be null.
struct Builder {
  Scene& scene;
  const RockDef& rock;
  Graphics* graphics;
  // Must be set before Grain makes a texture, since Grain writes through it. The empty scene for a
  // rock that fails to load leaves it null and never calls Grain.
  SceneTextures* assets = nullptr;

  ShaderId Shader(const char* name) const { return graphics ? graphics->FindShader(name) : ShaderId{}; }

  // Each call makes a new material, so a caller can change its colour or floats without touching
  // other objects.
  MaterialRef Lit(Color color = {}) const {
    auto m = std::make_shared<Material>(Shader("lit"));
    m->cull = CullMode::None;
    m->set_color(color);
    return m;
  }
  MaterialRef Unlit(bool transparent, int queueShift = 0) const {
    auto m = std::make_shared<Material>(Shader("unlit"));
    m->cull = CullMode::None;
    if (transparent) m->MakeTransparent();
    // Added after MakeTransparent, so the shift counts from the queue that call leaves.
    m->renderQueue += queueShift;
    return m;
  }

  GameObject& Draw(GameObject& o, Mesh mesh, MaterialRef material) const {
    o.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return o;
  }
  GameObject& Child(const std::string& name, Transform& parent, Vec3 at = {}, int layer = 0) const {
    return scene.CreateObject(ObjectDef{.name = name, .layer = layer, .parent = &parent, .position = at});
  }

  // Makes the grain picture from the rock's seed and lists it with the scene's textures. The id is
  // empty without graphics, so callers test it before using it.
  TextureId Grain() {
    if (!graphics) return {};
    Image grain = engine::gfx::BuildRockTexture(256, rock.palette.grainSeed);
    TextureId t = graphics->CreateTexture(
        {.width = grain.width, .height = grain.height, .filter = TextureFilter::Mipmapped, .wrap = TextureWrap::Repeat},
        grain.rgba);
    if (t) assets->textures.push_back(t);
    return t;
  }
};

GameObject& BuildCamera(Builder& b, float y) {
  GameObject& o = b.scene.CreateObject(
      ObjectDef{.name = "Main Camera", .tag = "MainCamera", .position = {0, y, kCameraZ}});
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
  // Half the height seen on a 9:16 screen: a scene width of 9 would give 8. MatchScreen is handed
  // the same width.
  camera.orthographicSize = kSceneWidth * 960.0f / 540.0f * 0.5f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 120;
  camera.backgroundColor = b.rock.sky.top;
  auto& fit = o.AddComponent<MatchScreen>();
  fit.cam = camera;
  fit.sceneWidth = kSceneWidth;
  return o;
}

void BuildSky(Builder& b, GameObject& camera) {
  const RockDef& rock = b.rock;
  // The sky hangs on the camera; the layers in front of it follow the climb at their own pace.
  auto sky = b.Unlit(false, -200);
  sky->depthWrite = false;
  // The offset is relative to the camera, so taking off kCameraZ puts the sky at world z 90. The
  // camera's far plane has to lie beyond that distance.
  GameObject& skyObject = b.Child("Sky", camera.transform(), {0, 0, kSkyZ - kCameraZ});
  b.Draw(skyObject, rockmesh::Gradient(-12, -9, 12, 9, rock.sky.horizon, rock.sky.top), sky);

  GameObject& background = b.scene.CreateObject("Background");
  int order = 0;
  for (const BackgroundLayer& layer : rock.background) {
    GameObject& o = b.scene.CreateObject(ObjectDef{.name = "Layer", .parent = &background.transform(),
                                                   .position = {0, layer.base, layer.z}});
    auto& follow = o.AddComponent<FollowHeight>();
    follow.target = camera.transform();
    follow.follow = layer.follow;
    follow.base = layer.base;
    if (layer.kind == BackgroundKind::Clouds) {
      // The clouds sit on a child, so their scrolling stays apart from the height that
      // FollowHeight sets on the layer.
      GameObject& tile = b.Child("Clouds", o.transform());
      auto m = b.Unlit(true, ++order);
      b.Draw(tile, rockmesh::Clouds(layer, kCloudTile), m);
      auto& scroll = tile.AddComponent<Parallax>();
      scroll.scrollSpeed = layer.speed;
      scroll.tileSizeZ = kCloudTile;
    } else {
      // Layers are drawn in the order the rock lists them, all after the sky at -200. A skyline,
      // clouds and another skyline get the shifts -150, +2 and -148. As skylines write no depth, a
      // later one simply covers an earlier one.
      auto m = b.Unlit(false, -150 + order++);
      m->depthWrite = false;
      b.Draw(o, rockmesh::Skyline(layer, 60), m);
    }
  }
}

// The wall behind the holds, a little wider than the line, from under the ground up to a crest
// that rises to the summit behind the cup.
void BuildWall(Builder& b, TextureId grain) {
  const RockDef& rock = b.rock;
  const float foot = rock.start.y - 3, top = rock.start.y + rock.height;
  const float half = rock.palette.faceWidth * 0.5f;
  auto material = b.Lit();
  if (grain) material->set_mainTexture(grain);
  material->SetVector("_MainTex_ST", {0.9f, 0.9f, 0, 0});
  material->SetFloat("_RimStrength", 0.25f);
  // The wall sits back in the air: a shade darker and toward the sky, so the holds stand out.
  material->set_color(Color{0.78f, 0.80f, 0.86f, 1});
  const float height = top - 0.2f - foot;
  // Rows follow the height at 2.4 a metre, kept within 20 to 400. A rock 30 m high has a face of
  // 32.8 m, from 3 m below the start to 0.2 m under the top, and gets 78 rows.
  Mesh face = engine::gfx::BuildRockFace({.width = rock.palette.faceWidth,
                                          .height = height,
                                          .columns = 30,
                                          .rows = std::clamp(static_cast<int>(height * 2.4f), 20, 400),
                                          .relief = 0.4f,
                                          .seed = rock.palette.grainSeed + 100,
                                          .light = rock.palette.face,
                                          .dark = rock.palette.faceDark});
  // The top few metres are drawn down into shoulders on either side of the summit, so the wall's
  // own edge is the rock's skyline.
  const float bend = top - 3.5f;
  // Gives the height of the wall's edge at x. It stays level for 0.8 m either side of the middle,
  // then drops with the square of the distance: 0.25 m halfway out and 1 m at the edge. The sine
  // adds up to 0.12 m of unevenness, shifted by the rock's id. The floor of 0.1 keeps a narrow
  // wall from dividing by zero or less.
  auto crest = [&](float x) {
    const float a = std::abs(x), shoulder = std::clamp((a - 0.8f) / std::max(0.1f, half - 0.8f), 0.0f, 1.0f);
    return top - 0.25f - 1.0f * shoulder * shoulder + 0.12f * std::sin(x * 5.3f + static_cast<float>(rock.id));
  };
  for (Vec3& v : face.vertices) {
    const float y = v.y + foot;
    if (y <= bend) continue;
    // Runs from 0 at the bend to 1 at the mesh's flat top, so the reshaped part joins the rest
    // without a step. Vertex heights count from the foot, which is why it is added before and
    // taken off again after.
    const float t = (y - bend) / (top - 0.2f - bend);
    v.y = bend + t * (crest(v.x) - bend) - foot;
  }
  // Above the snow line the wall whitens, most on its sunlit bumps.
  for (std::size_t i = 0; i < face.vertices.size() && i < face.colors.size(); ++i) {
    const float above = face.vertices[i].y + foot - rock.palette.snowLine;
    if (above <= 0) continue;
    Color& c = face.colors[i];
    // Height brings up to three quarters of the snow colour, reached 7.5 m above the line, and the
    // vertex's own brightness scales it. A vertex 5 m above with all channels at 0.4 gets 0.5
    // times 0.84, so 0.42.
    const float t = std::clamp(above / 10.0f, 0.0f, 0.75f) * std::clamp((c.r + c.g + c.b) * 0.7f, 0.2f, 1.0f);
    const Color snow = rock.palette.snow;
    c = {c.r + (snow.r - c.r) * t, c.g + (snow.g - c.g) * t, c.b + (snow.b - c.b) * t, 1};
  }
  // The crest vertices have moved, so the normals from BuildRockFace no longer fit them.
  face.RecalculateNormals();
  GameObject& wall = b.scene.CreateObject(ObjectDef{.name = "Wall", .position = {0, foot, rockmesh::kWallZ}});
  b.Draw(wall, std::move(face), material);
}

void BuildPieces(Builder& b, TextureId grain) {
  const RockDef& rock = b.rock;
  GameObject& root = b.scene.CreateObject(ObjectDef{.name = "Rocks", .layer = kRockLayer});
  auto stone = b.Lit();
  if (grain) stone->set_mainTexture(grain);
  stone->SetFloat("_RimStrength", 0.35f);
  auto shadow = b.Unlit(true, -10);
  auto cover = b.Lit();
  // Snow glows a little over the light it gets, as it does in the sun.
  auto snowCover = b.Lit({1.25f, 1.25f, 1.3f, 1});
  // A palette whose moss colour has more green than red counts as a mossy rock.
  const bool mossy = rock.palette.moss.g > rock.palette.moss.r;
  for (std::size_t i = 0; i < rock.pieces.size(); ++i) {
    const RockPiece& piece = rock.pieces[i];
    GameObject& o = b.Child("Rock_" + std::to_string(i) + "_" + std::string(PieceKindName(piece.kind)),
                            root.transform(), {}, kRockLayer);
    o.AddComponent<MeshCollider>().SetExtrudedOutline(piece.points, -kColliderDepth, kColliderDepth);
    // Differs from piece to piece but is the same on each build: grain seed 2 and piece 3 give 262
    // + 21 = 283.
    auto seed = static_cast<std::uint32_t>(rock.palette.grainSeed * 131 + i * 7);
    // The picture on a child: a mesh collider would take the picture's mesh from its own object.
    b.Draw(b.Child("Face", o.transform(), {}, kRockLayer), rockmesh::Piece(piece, rock.palette, seed), stone);
    b.Draw(b.Child("Shadow", o.transform(), {}, kRockLayer), rockmesh::Shadow(piece), shadow);
    if (piece.kind == PieceKind::Ground) {
      // The ground darkens into shaded earth below its grassy top.
      Color earth = rock.palette.crevice;
      earth.a = 0.85f;
      const Color clear{earth.r, earth.g, earth.b, 0};
      // A hundredth nearer the camera than the front of the stone, so the shade does not fight
      // with it for depth.
      const Vec3 front{0, 0, rockmesh::kFrontZ - 0.01f};
      b.Draw(b.Child("Shade", o.transform(), front, kRockLayer),
             rockmesh::Gradient(piece.Left(), rock.start.y - 3.2f, piece.Right(), rock.start.y - 0.2f, earth, clear),
             shadow);
      // Carries on at full strength from where the fade above ends, 3.2 m below the start, down to
      // the bottom of the piece.
      b.Draw(b.Child("Shade", o.transform(), front, kRockLayer),
             rockmesh::Gradient(piece.Left(), piece.Bottom(), piece.Right(), rock.start.y - 3.2f, earth, earth), shadow);
    }
    const bool snowy = piece.Top() > rock.palette.snowLine;
    // Snow goes on any piece whose top is above the snow line, holds included. Below it the ground
    // is covered on each rock, other pieces only on a mossy one, and holds stay bare.
    if (snowy || piece.kind == PieceKind::Ground || (mossy && piece.kind != PieceKind::Hold)) {
      Color c = snowy ? rock.palette.snow : rock.palette.moss;
      b.Draw(b.Child("Cover", o.transform(), {}, kRockLayer), rockmesh::TopCover(piece, c, snowy ? 0.2f : 0.07f),
             snowy ? snowCover : cover);
    }
  }
}

void BuildDecorations(Builder& b) {
  const RockDef& rock = b.rock;
  GameObject& root = b.scene.CreateObject("Decorations");
  auto material = b.Lit();
  for (std::size_t i = 0; i < rock.decorations.size(); ++i) {
    const Decoration& d = rock.decorations[i];
    Color tint = d.y > rock.palette.snowLine && d.kind == DecorationKind::Tuft ? Color{0.8f, 0.85f, 0.8f, 1} : Color{};
    // Decorations without a tint share one material; a tuft above the snow line gets its own paler
    // one.
    auto m = tint == Color{} ? material : b.Lit(tint);
    b.Draw(b.Child("Decoration", root.transform(), {d.x, d.y, 0}),
           rockmesh::Decoration(d, rock.palette, static_cast<std::uint32_t>(i * 13 + 5)), m);
  }
}

void BuildWater(Builder& b) {
  auto material = b.Unlit(true);
  for (const WaterVolume& w : b.rock.water) {
    // The object stands at the middle of the volume, because the box is centred on it. The surface
    // child goes back down by half the height, so its mesh counts y from the bottom.
    GameObject& water = b.scene.CreateObject(ObjectDef{.name = "Water", .position = {w.x, w.y + w.height * 0.5f, 0}});
    auto& box = water.AddComponent<BoxCollider>();
    box.SetSize({w.width, w.height, 2 * kColliderDepth});
    box.SetIsTrigger(true);
    WaterVolume local = w;
    // The object already stands at the volume's x, so leaving it in the mesh would add it twice.
    local.x = 0;
    GameObject& surface = b.Child("WaterSurface", water.transform(), {0, -w.height * 0.5f, 0});
    // Ten columns a metre and at least eight: water 1.5 m wide gets 15.
    b.Draw(surface, rockmesh::WaterBody(local, std::max(8, static_cast<int>(w.width * 10))), material);
    surface.AddComponent<WaterSurface>().height = w.height;
  }
}

void BuildCup(Builder& b) {
  const OutlinePoint at = b.rock.cup;
  GameObject& cup = b.scene.CreateObject(ObjectDef{.name = "Cup", .position = {at.x, at.y, 0}});
  auto& trigger = cup.AddComponent<BoxCollider>();
  trigger.SetSize({0.9f, 1.0f, 2 * kColliderDepth});
  // Raised by half its height, so the trigger stands on the cup's point instead of being centred
  // on it.
  trigger.SetCenter({0, 0.5f, 0});
  trigger.SetIsTrigger(true);
  auto glow = b.Unlit(true, 5);
  glow->blend = BlendMode::Additive;
  b.Draw(b.Child("CupGlow", cup.transform(), {0, 0.35f, rockmesh::kFrontZ + 0.2f}),
         rockmesh::Glow(0.75f, {1.0f, 0.85f, 0.4f, 0.55f}), glow);
  auto gold = b.Lit({1, 1, 1, 1});
  gold->SetFloat("_RimStrength", 1.2f);
  GameObject& model = b.Child("CupModel", cup.transform(), {0, 0, -0.2f});
  model.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
  b.Draw(model, rockmesh::Cup(), gold);
  // Placed on the model alone, so the trigger and the glow are not turned with it.
  model.AddComponent<Rotate>();
}

void BuildCanvas(Scene& scene) {
  GameObject& o = scene.CreateObject("Canvas");
  o.AddComponent<ui::Canvas>();
  auto& scaler = o.AddComponent<ui::CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  o.AddComponent<MatchCanvas>().canvasScaler = scaler;
}

}  // namespace

void FollowHeight::Apply() {
  Transform* t = target.Get();
  if (!t) return;
  Vec3 p = transform().localPosition();
  // A follow of 1 keeps the layer at its base, and 0 moves it along with the target. With follow
  // 0.25, base 2 and the target at 20 the layer stands at 17. Without a target it stays where it
  // is.
  p.y = t->position().y * (1 - follow) + base;
  transform().SetLocalPosition(p);
}

void WaterSurface::Update() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  Mesh& mesh = *filter->sharedMesh;
  const float t = time().time();
  // Every third vertex is the top of a column.
  for (std::size_t i = 2; i < mesh.vertices.size(); i += 3) {
    float x = mesh.vertices[i].x;
    // Two waves running in opposite directions, the second half as strong, so the surface strays
    // at most 1.5 amplitudes from its height. It is worked out from x and time alone, so nothing
    // builds up from frame to frame.
    mesh.vertices[i].y = height + amplitude * (std::sin(x * 4.0f + t * 2.2f) + 0.5f * std::sin(x * 9.0f - t * 3.1f));
  }
  mesh.MarkChanged();
}

void BuildRockScene(Scene& scene, const RockDef& rock, const RockSceneOptions& options) {
  Builder b{scene, rock, GetGraphics(scene.engine())};
  // Made first, because the grain texture is recorded in it.
  b.assets = &scene.CreateObject("Assets").AddComponent<SceneTextures>();
  // The climber's camera never looks below 0, so it starts no lower either.
  const float cameraY = options.cameraY >= 0 ? options.cameraY : std::max(0.0f, rock.start.y + kCameraStartAbove);
  // A cameraY of zero or more in the options is used as given; a negative one means the start
  // height plus kCameraStartAbove.
  GameObject& camera = BuildCamera(b, cameraY);
  BuildSky(b, camera);
  TextureId grain = b.Grain();
  BuildWall(b, grain);
  BuildPieces(b, grain);
  BuildDecorations(b);
  BuildWater(b);
  if (options.cup) BuildCup(b);
  scene.CreateObject(ObjectDef{.name = "ClimberSpawn", .position = {rock.start.x, rock.start.y, 0}});
  if (options.canvas) BuildCanvas(scene);
}

bool BuildRockSceneFromFile(Scene& scene, int rockId, const RockSceneOptions& options) {
  RockLoad load = LoadRock(rockId);
  if (load.rock) {
    // Shifts the rock before anything is built from it: a start at 1 with startY 3 moves it by 2.
    if (options.startY) ShiftRock(*load.rock, *options.startY - load.rock->start.y);
    BuildRockScene(scene, *load.rock, options);
    return true;
  }
  // Still a scene to show, so the game goes on: an empty sky the climb screens can sit on.
  RockDef empty;
  empty.sky = {{0.30f, 0.52f, 0.82f, 1}, {0.80f, 0.88f, 0.95f, 1}};
  Builder b{scene, empty, GetGraphics(scene.engine())};
  BuildSky(b, BuildCamera(b, 0));
  if (options.canvas) BuildCanvas(scene);
  return false;
}

}  // namespace crux
