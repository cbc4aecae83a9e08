#include "rock/RockScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/MatchCanvas.h"
#include "effects/MatchScreen.h"
#include "effects/Parallax.h"
#include "effects/Rotate.h"
#include "look/KeptPictures.h"
#include "look/SceneTextures.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/UICanvas.h"
#include "rock/Procedural.h"
#include "rock/RockLook.h"
#include "rock/RockMeshes.h"
#include "rock/RockWall.h"

namespace crux {

using namespace crux::gfx;

namespace {

constexpr float kSkyZ = 90;
// The rock's pieces draw first, marking their pixels; then the wall, its depth test leaving out
// what the pieces hide; the sky and the skylines right after it, in its queue; then the wall's
// snow and every shade that lies on it, which keep off the marked pixels.
constexpr int kPieceQueue = queue::kOpaque - 15;
constexpr int kWallQueue = queue::kOpaque - 10;
constexpr float kCloudTile = 18;
// Metres either side of the middle the sky and the background layers reach.
constexpr float kBackdropHalfWidth = 80;
// A crack's pieces wider than this may carry moss, this many in a hundred of them.
constexpr float kMossyTopWidth = 0.6f;
constexpr unsigned kMossyCrackPercent = 30;
constexpr float kGroundSink = 0.12f;  // metres the ground is drawn below where it stops a foot

struct Builder {
  Scene& scene;
  const RockDef& rock;
  Graphics* graphics;
  SceneTextures* assets = nullptr;
  TextureId wallPicture;  // once the wall is built
  // A wall painted here is kept for later starts; a set filmed once and cleared away reads a
  // kept one but leaves the keeping to the climbs.
  bool keepWall = true;
  Transform* root = nullptr;  // the rock's own objects go under it; none: the scene's top

  ShaderId Shader(const char* name) const { return graphics ? graphics->FindShader(name) : ShaderId{}; }

  MaterialRef Lit(Color color = {}) const {
    auto m = std::make_shared<Material>(Shader("lit"));
    m->cull = CullMode::None;
    m->set_color(color);
    // Always set: a material that leaves a uniform unset draws with the last draw's value.
    m->SetVector("_MainTex_ST", {1, 1, 0, 0});
    return m;
  }
  MaterialRef Unlit(bool transparent, int queueShift = 0) const {
    auto m = std::make_shared<Material>(Shader("unlit"));
    m->cull = CullMode::None;
    if (transparent) m->MakeTransparent();
    m->renderQueue += queueShift;
    return m;
  }

  // The rock's meshes stay as built, but for those `edited` as the climb goes (the water's
  // surface): the others live on the GPU only once drawn.
  GameObject& Draw(GameObject& o, Mesh mesh, MaterialRef material, bool edited = false) const {
    mesh.gpuOnly = !edited;
    o.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return o;
  }
  GameObject& Child(const std::string& name, Transform& parent, Vec3 at = {}, int layer = 0) const {
    return scene.CreateObject(ObjectDef{.name = name, .layer = layer, .parent = &parent, .position = at});
  }

  // The wall's pictures, bare and snowy: one width of the wall across, repeating upward.
  std::pair<TextureId, TextureId> WallPictures(bool withSnow) {
    if (!graphics) return {};
    const float across = rock.palette.faceWidth * 1.08f;
    const int width = 512, height = static_cast<int>(std::lround(width * rockmesh::kWallTileHeight / across));
    rockmesh::WallPictures pictures =
        rockmesh::KeptWall(rock.palette, across, rockmesh::kWallTileHeight, width, height, withSnow, keepWall);
    auto upload = [&](const Image& picture) {
      if (picture.Empty()) return TextureId{};
      TextureId t = graphics->CreateTexture({.width = picture.width,
                                             .height = picture.height,
                                             .filter = TextureFilter::Mipmapped,
                                             .wrap = TextureWrap::Repeat},
                                            picture.rgba);
      if (t) assets->textures.push_back(t);
      return t;
    };
    return {upload(pictures.plain), upload(pictures.snowy)};
  }

  TextureId Grain() {
    if (!graphics) return {};
    // Painted once and kept: a start reads it back in a fraction of the painting's time.
    constexpr int kGrainSize = 256;
    const std::string kept =
        KeptPicturePath("grain", PictureKey().Add(std::int64_t{kGrainSize}).Add(std::int64_t{rock.palette.grainSeed}));
    std::optional<Image> read = LoadKeptPicture(kept, kGrainSize, kGrainSize);
    Image grain = read ? std::move(*read) : procedural::BuildRockTexture(kGrainSize, rock.palette.grainSeed);
    if (!read && keepWall) KeepPicture(kept, grain);
    TextureId t = graphics->CreateTexture(
        {.width = grain.width, .height = grain.height, .filter = TextureFilter::Mipmapped, .wrap = TextureWrap::Repeat},
        grain.rgba);
    if (t) assets->textures.push_back(t);
    return t;
  }
};

GameObject& BuildCamera(Builder& b, float y) {
  GameObject& o =
      b.scene.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera", .position = {0, y, kCameraZ}});
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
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
  // Both draw just after the wall, tested against its depth: the wall hides nine tenths of them,
  // and drawn before it they would be shaded under it too. They write no depth, so each draws
  // over the one before it, farthest first, whatever their distances; the wall's shades and
  // the rock's pieces come after, as before.
  auto sky = b.Unlit(false, kWallQueue - queue::kOpaque);
  sky->depthWrite = false;
  GameObject& skyObject = b.Child("Sky", camera.transform(), {0, 0, kSkyZ - kCameraZ});
  // Far wider than any window, and the horizon's colour on down below the gradient: a wide or
  // a resized window sees no end to the sky.
  b.Draw(skyObject, rockmesh::Gradient(-kBackdropHalfWidth, -9, kBackdropHalfWidth, 9, rock.sky.horizon, rock.sky.top),
         sky)
      .GetComponent<MeshRenderer>()
      ->sortingOrder = 1;
  b.Draw(b.Child("SkyBelow", skyObject.transform()),
         rockmesh::Gradient(-kBackdropHalfWidth, -kBackdropHalfWidth, kBackdropHalfWidth, -9, rock.sky.horizon,
                            rock.sky.horizon),
         sky)
      .GetComponent<MeshRenderer>()
      ->sortingOrder = 1;

  if (!rock.light.empty()) {
    auto& byHeight = skyObject.AddComponent<SkyByHeight>();
    byHeight.look.sky = rock.sky;
    byHeight.look.light = rock.light;
  }

  GameObject& background = b.scene.CreateObject(ObjectDef{.name = "Background", .parent = b.root});
  // Already where the camera puts it: a picture filmed before the first frame has it in place.
  const float cameraY = camera.transform().position().y;
  int order = 0;
  for (const BackgroundLayer& layer : rock.background) {
    GameObject& o = b.scene.CreateObject(ObjectDef{.name = "Layer",
                                                   .parent = &background.transform(),
                                                   .position = {0, cameraY * (1 - layer.follow) + layer.base, layer.z}});
    auto& follow = o.AddComponent<FollowHeight>();
    follow.target = camera.transform();
    follow.follow = layer.follow;
    follow.base = layer.base;
    if (layer.kind == BackgroundKind::Clouds) {
      GameObject& tile = b.Child("Clouds", o.transform());
      auto m = b.Unlit(true, ++order);
      b.Draw(tile, rockmesh::Clouds(layer, kCloudTile), m);
      auto& scroll = tile.AddComponent<Parallax>();
      scroll.scrollSpeed = layer.speed;
      scroll.tileSizeZ = kCloudTile;
    } else {
      auto m = b.Unlit(false, kWallQueue - queue::kOpaque);
      m->depthWrite = false;
      b.Draw(o, rockmesh::Skyline(layer, 2 * kBackdropHalfWidth, rock.sky.horizon), m)
          .GetComponent<MeshRenderer>()
          ->sortingOrder = 2 + order++;
    }
  }
}

// The wall behind the holds, a little wider than the line, from under the ground up to a crest
// that rises to the summit behind the cup. It draws before everything else on the rock, so the
// pieces' shade can lie on it without a depth test.
rockmesh::WallShape BuildWall(Builder& b) {
  const RockDef& rock = b.rock;
  const float foot = rock.start.y - 3, top = rock.start.y + rock.height;
  Mesh face = rockmesh::Wall(rock, foot);
  auto material = b.Lit();
  // Most of the screen, behind everything, finely cut: lit at its vertices it looks the same.
  material->vertexLighting = true;
  material->renderQueue = kWallQueue;  // and sorting order 0: before the sky
  material->stencil = StencilMode::Unmark;
  const bool snowy = rock.palette.snowLine < top && rock.palette.wallSnow;
  const auto [plain, snowyPicture] = b.WallPictures(snowy);
  if (plain) material->set_mainTexture(plain);
  b.wallPicture = plain;
  material->SetFloat("_RimStrength", 0.25f);
  // The wall sits back in the air: a shade darker and toward the sky, so the holds stand out.
  constexpr float up = 1 / rockmesh::kWallHeadroom;
  material->set_color(Color{0.9f * up, 0.92f * up, 0.97f * up, 1});
  rockmesh::WallShape shape(face, foot);
  GameObject& wall = b.scene.CreateObject(ObjectDef{.name = "Wall", .parent = b.root, .position = {0, foot, rockmesh::kWallZ}});
  if (snowy) {
    Mesh snow = rockmesh::WallSnow(face, rock.palette, foot);
    if (!snow.vertices.empty()) {
      auto white = b.Lit({1.05f * up, 1.06f * up, 1.1f * up, 1});
      if (snowyPicture) white->set_mainTexture(snowyPicture);
      white->SetFloat("_RimStrength", 0.25f);
      white->MakeTransparent();
      white->renderQueue = queue::kOpaque - 9;
      white->depthTest = false;
      white->stencil = StencilMode::SkipMarked;
      b.Draw(b.Child("WallSnow", wall.transform()), std::move(snow), white);
    }
  }
  b.Draw(wall, std::move(face), material);
  return shape;
}

// How a piece is painted where it stands: the stone, light and shadow of its height, and the
// finish of its section's kind.
rockmesh::PieceLook PlaceLook(const RockDef& rock, const RockPiece& piece) {
  rockmesh::PieceLook look;
  if (piece.kind == PieceKind::Ground) return look;
  // Only what changes over the piece's own height is asked per vertex.
  const float lo = piece.Bottom(), hi = piece.Top();
  if (rocklook::BandBetween(rock, lo, hi)) look.stone = [&rock](float y) { return rocklook::StoneAt(rock, y); };
  if (!rock.light.empty()) look.light = [&rock](float y) { return rocklook::LightAt(rock, y); };
  if (rocklook::ShadeBetween(rock, lo, hi)) look.shade = [&rock](float y) { return rocklook::ShadeAt(rock, y); };
  if (piece.kind == PieceKind::Basin) look.wet = 1;
  const RouteSection* section = rocklook::SectionAt(rock, (piece.Top() + piece.Bottom()) * 0.5f);
  if (!section || piece.kind == PieceKind::Summit) return look;
  const bool flake = piece.Right() - piece.Left() < kMossyTopWidth;
  if (section->kind == SectionKind::Slab) look.polish = 1;
  if (section->kind == SectionKind::Close && flake) look.chalk = 0.75f;
  return look;
}

void BuildPieces(Builder& b, TextureId grain, const rockmesh::WallShape& wall) {
  const RockDef& rock = b.rock;
  GameObject& root = b.scene.CreateObject(ObjectDef{.name = "Rocks", .layer = kRockLayer, .parent = b.root});
  auto stone = b.Lit();
  if (grain) stone->set_mainTexture(grain);
  stone->SetFloat("_RimStrength", 0.35f);
  stone->renderQueue = kPieceQueue;
  stone->stencil = StencilMode::Mark;
  // The ground is the wall's own rock, broken the same way; its colours lie on the picture's,
  // so the picture is brightened back toward white.
  MaterialRef ground;
  if (b.wallPicture) {
    ground = b.Lit({1.15f, 1.15f, 1.15f, 1});
    ground->set_mainTexture(b.wallPicture);
    const float g = std::max(0.01f, rock.palette.grainScale), across = rock.palette.faceWidth * 1.08f;
    ground->SetVector("_MainTex_ST", {1 / (g * across), 1 / (g * rockmesh::kWallTileHeight), 0.5f, 0.3f});
    ground->SetFloat("_RimStrength", 0.35f);
    ground->renderQueue = kPieceQueue;
    ground->stencil = StencilMode::Mark;
  }
  // A slab's stone is worn smooth: its grain drawn out broad and soft, the light's rim brighter.
  auto polished = b.Lit();
  if (grain) polished->set_mainTexture(grain);
  polished->SetVector("_MainTex_ST", {0.55f, 0.55f, 0, 0});
  polished->SetFloat("_RimStrength", 0.6f);
  polished->renderQueue = kPieceQueue;
  polished->stencil = StencilMode::Mark;
  auto shadow = b.Unlit(true, -10);
  // After the wall, before the pieces: over the wall whatever its relief, under the holds.
  auto contact = b.Unlit(true);
  contact->renderQueue = queue::kOpaque - 5;
  contact->depthTest = false;
  contact->stencil = StencilMode::SkipMarked;
  // Moss a little in the shade of the rock it grows on, so it does not glare.
  auto cover = b.Lit({0.85f, 0.85f, 0.85f, 1});
  // Snow takes the light as it comes: brighter would burn out its rounding.
  auto snowCover = b.Lit({0.98f, 0.98f, 1.02f, 1});
  const bool mossy = rock.palette.moss.g > rock.palette.moss.r;
  for (std::size_t i = 0; i < rock.pieces.size(); ++i) {
    const RockPiece& piece = rock.pieces[i];
    GameObject& o = b.Child("Rock_" + std::to_string(i) + "_" + std::string(PieceKindName(piece.kind)),
                            root.transform(), {}, kRockLayer);
    o.AddComponent<MeshCollider>().SetExtrudedOutline(piece.points, -kColliderDepth, kColliderDepth);
    auto seed = static_cast<std::uint32_t>(rock.palette.grainSeed * 131 + i * 7);
    // The picture on a child: a mesh collider would take the picture's mesh from its own object.
    // The ground's picture sits a little below its collider: its bevel and its grass stand
    // proud of the outline in front of the climber, and would hide the feet at the start.
    const Vec3 sunk = piece.kind == PieceKind::Ground ? Vec3{0, -kGroundSink, 0} : Vec3{};
    rockmesh::PieceLook look = PlaceLook(rock, piece);
    const bool slab = look.polish > 0;
    b.Draw(b.Child("Face", o.transform(), sunk, kRockLayer), rockmesh::Piece(piece, rock.palette, seed, look),
           piece.kind == PieceKind::Ground && ground ? ground : (slab ? polished : stone));
    b.Draw(b.Child("Shadow", o.transform(), {}, kRockLayer),
           rockmesh::Shadow(piece, [&wall](float x, float y) { return wall.Inside(x, y); }), contact);
    if (piece.kind == PieceKind::Ground) {
      // The ground darkens into shaded earth below its grassy top.
      Color earth = rock.palette.crevice;
      earth.a = 0.85f;
      const Color clear{earth.r, earth.g, earth.b, 0};
      const Vec3 front{0, 0, rockmesh::kFrontZ - 0.01f};
      b.Draw(b.Child("Shade", o.transform(), front, kRockLayer),
             rockmesh::Gradient(piece.Left(), rock.start.y - 3.2f, piece.Right(), rock.start.y - 0.2f, earth, clear),
             shadow);
      b.Draw(b.Child("Shade", o.transform(), front, kRockLayer),
             rockmesh::Gradient(piece.Left(), piece.Bottom(), piece.Right(), rock.start.y - 3.2f, earth, earth),
             shadow);
    }
    // Moss and snow take to broad tops, and not to every one: a green or white rim on each flake
    // of a chimney reads as a zip rather than as rock.
    const bool broad = piece.Right() - piece.Left() > kMossyTopWidth;
    const bool someCrack =
        piece.kind != PieceKind::Crack || (broad && (seed * 2654435761u >> 16) % 100 < kMossyCrackPercent);
    const bool snowy = piece.Top() > rock.palette.snowLine && (piece.kind != PieceKind::Crack || broad);
    const bool mossHere = mossy && piece.kind != PieceKind::Hold && someCrack;
    if (snowy || piece.kind == PieceKind::Ground || mossHere) {
      Color c = snowy ? rock.palette.snow : rock.palette.moss;
      b.Draw(b.Child("Cover", o.transform(), sunk, kRockLayer), rockmesh::TopCover(piece, c, snowy ? 0.2f : 0.07f),
             snowy ? snowCover : cover);
    }
  }
}

void BuildDecorations(Builder& b) {
  const RockDef& rock = b.rock;
  GameObject& root = b.scene.CreateObject(ObjectDef{.name = "Decorations", .parent = b.root});
  auto material = b.Lit();
  for (std::size_t i = 0; i < rock.decorations.size(); ++i) {
    const Decoration& d = rock.decorations[i];
    Color tint = d.y > rock.palette.snowLine && d.kind == DecorationKind::Tuft ? Color{0.8f, 0.85f, 0.8f, 1} : Color{};
    auto m = tint == Color{} ? material : b.Lit(tint);
    b.Draw(b.Child("Decoration", root.transform(), {d.x, d.y, 0}),
           rockmesh::Decoration(d, rock.palette, static_cast<std::uint32_t>(i * 13 + 5)), m);
  }
}

void BuildWater(Builder& b) {
  auto material = b.Unlit(true);
  for (const WaterVolume& w : b.rock.water) {
    GameObject& water = b.scene.CreateObject(ObjectDef{.name = "Water", .parent = b.root, .position = {w.x, w.y + w.height * 0.5f, 0}});
    auto& box = water.AddComponent<BoxCollider>();
    box.SetSize({w.width, w.height, 2 * kColliderDepth});
    box.SetIsTrigger(true);
    WaterVolume local = w;
    local.x = 0;
    GameObject& surface = b.Child("WaterSurface", water.transform(), {0, -w.height * 0.5f, 0});
    b.Draw(surface, rockmesh::WaterBody(local, std::max(8, static_cast<int>(w.width * 10))), material, true);
    surface.AddComponent<WaterSurface>().height = w.height;
  }
}

void BuildCup(Builder& b) {
  const OutlinePoint at = b.rock.cup;
  GameObject& cup = b.scene.CreateObject(ObjectDef{.name = "Cup", .parent = b.root, .position = {at.x, at.y, 0}});
  auto& trigger = cup.AddComponent<BoxCollider>();
  trigger.SetSize({0.9f, 1.0f, 2 * kColliderDepth});
  trigger.SetCenter({0, 0.5f, 0});
  trigger.SetIsTrigger(true);
  auto glow = b.Unlit(true, 5);
  glow->blend = BlendMode::Additive;
  // The goal shines over the summit: rays and a glow, seen from well below the top.
  b.Draw(b.Child("CupRays", cup.transform(), {0, 0.35f, rockmesh::kFrontZ + 0.25f}),
         rockmesh::Rays(9, 2.2f, {1.0f, 0.9f, 0.6f, 0.2f}), glow);
  b.Draw(b.Child("CupGlow", cup.transform(), {0, 0.35f, rockmesh::kFrontZ + 0.2f}),
         rockmesh::Glow(1.0f, {1.0f, 0.85f, 0.4f, 0.6f}), glow);
  auto gold = b.Lit({1, 1, 1, 1});
  gold->SetFloat("_RimStrength", 1.2f);
  GameObject& model = b.Child("CupModel", cup.transform(), {0, 0, -0.2f});
  model.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
  b.Draw(model, rockmesh::Cup(), gold);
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
  p.y = t->position().y * (1 - follow) + base;
  transform().SetLocalPosition(p);
}

void SkyByHeight::Apply() {
  const float y = transform().position().y;
  // A few centimetres of climb change the sky by less than a shade: the meshes are left as they are.
  if (std::abs(y - shownAt_) < 0.05f) return;
  shownAt_ = y;
  const SkyColours sky = rocklook::SkyAt(look, y);
  auto paint = [](GameObject& o, Color bottom, Color top) {
    auto* filter = o.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->colors.size() != 4) return;
    // The gradient's bottom row first, then its top.
    filter->sharedMesh->colors = {bottom, bottom, top, top};
    filter->sharedMesh->MarkChanged();
  };
  paint(gameObject(), sky.horizon, sky.top);
  if (transform().childCount() > 0) paint(transform().GetChild(0).gameObject(), sky.horizon, sky.horizon);
}

void WaterSurface::Update() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  Mesh& mesh = *filter->sharedMesh;
  const float t = time().time();
  // Every third vertex is the top of a column.
  for (std::size_t i = 2; i < mesh.vertices.size(); i += 3) {
    float x = mesh.vertices[i].x;
    mesh.vertices[i].y = height + amplitude * (std::sin(x * 4.0f + t * 2.2f) + 0.5f * std::sin(x * 9.0f - t * 3.1f));
  }
  mesh.MarkChanged();
}

void BuildRockScene(Scene& scene, const RockDef& rock, const RockSceneOptions& options) {
  Builder b{scene, rock, GetGraphics(scene.engine())};
  b.assets = &scene.CreateObject("Assets").AddComponent<SceneTextures>();
  // The climber's camera never looks below 0, so it starts no lower either.
  const float cameraY = options.cameraY >= 0 ? options.cameraY : std::max(0.0f, rock.start.y + kCameraStartAbove);
  GameObject& camera = BuildCamera(b, cameraY);
  BuildSky(b, camera);
  TextureId grain = b.Grain();
  const rockmesh::WallShape wall = BuildWall(b);
  BuildPieces(b, grain, wall);
  BuildDecorations(b);
  BuildWater(b);
  if (options.cup) BuildCup(b);
  scene.CreateObject(ObjectDef{.name = "ClimberSpawn", .position = {rock.start.x, rock.start.y, 0}});
  if (options.canvas) BuildCanvas(scene);
}

void BuildRockSet(Scene& scene, const RockDef& rock, Transform& root, SceneTextures& assets, GameObject* camera) {
  Builder b{scene, rock, GetGraphics(scene.engine())};
  b.assets = &assets;
  b.root = &root;
  if (camera) BuildSky(b, *camera);
  b.keepWall = false;
  const rockmesh::WallShape wall = BuildWall(b);
  BuildPieces(b, b.Grain(), wall);
  BuildDecorations(b);
  BuildWater(b);
  BuildCup(b);
}

bool BuildRockSceneFromFile(Scene& scene, int rockId, const RockSceneOptions& options) {
  RockLoad load = LoadRock(rockId);
  if (load.rock) {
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
