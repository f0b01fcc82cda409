// Drawing through the headless renderer, read back from its offscreen target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SharedMaterial.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

constexpr Color kBackground{0, 0, 0, 1};

// A camera at the origin showing 100 target pixels per world unit: world (0, 0) is pixel
// (360, 640) and y runs up.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : engine_(Settings()) {
    SetLogQuiet(true);
    renderer_ = &AddGraphics(engine_, RendererSettings::Headless());
    SceneObject& cam = engine_.GetScene().Create("Camera");
    auto& camera = cam.Add<Camera>();
    camera.viewSize = 6.4f;
    camera.background = kBackground;
    engine_.GetScene().Activate(cam);
  }
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
    s.fixedFrameTime = true;
    return s;
  }
  SpriteRenderer& Sprite(const std::string& name, const std::string& file, Vec3 position = {}) {
    SceneObject& o = engine_.GetScene().Create(name);
    o.SetLocalPosition(position);
    auto& s = o.Add<SpriteRenderer>();
    s.sprite.path = file;
    engine_.GetScene().Activate(o);
    return s;
  }
  // Removal waits for the end of a frame: one more frame clears the stage for the next case.
  void RemoveNow(std::initializer_list<SceneObject*> objects) {
    for (SceneObject* o : objects) engine_.GetScene().Remove(*o);
    engine_.RunFrame(1.0f / 60);
  }
  Pixels Frame() {
    engine_.RunFrame(1.0f / 60);
    return renderer_->ReadPixels();
  }
  // Colours compared by their dominant channel, which survives filtering and blending.
  static char Hue(Color c) {
    if (c.r > 0.6f && c.g < 0.4f && c.b < 0.4f) return 'r';
    if (c.g > 0.6f && c.r < 0.4f && c.b < 0.4f) return 'g';
    if (c.b > 0.6f && c.r < 0.4f && c.g < 0.4f) return 'b';
    if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) return 'k';
    return '?';
  }

  Engine engine_;
  Renderer* renderer_;
};

TEST_F(RenderTest, HeadlessTargetIsTheReferenceCanvas) {
  ASSERT_TRUE(renderer_->Ready());
  const Pixels px = Frame();
  EXPECT_EQ(px.width, 720);
  EXPECT_EQ(px.height, 1280);
  EXPECT_EQ(Hue(px.At(360, 640)), 'k');
}

TEST_F(RenderTest, DrawOrderBySortingOrderThenDepth) {
  struct Case {
    int orderA;
    float zA;
    int orderB;
    float zB;
    char top;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 'b'},   // higher sorting order on top
      {1, 0, 0, 0, 'r'},
      {2, -5, 1, 5, 'r'},  // sorting order beats depth
      {0, 5, 0, 1, 'b'},   // same order: the nearer (smaller z) on top
      {0, 1, 0, 5, 'r'},
      {0, 0, 0, 0, 'b'},   // a full tie: the later drawer on top
  };
  for (const Case& c : cases) {
    SpriteRenderer& a = Sprite("A", "sprites/red.svg", {0, 0, c.zA});
    SpriteRenderer& b = Sprite("B", "sprites/blue.svg", {0, 0, c.zB});
    a.sortingOrder = c.orderA;
    b.sortingOrder = c.orderB;
    const Pixels px = Frame();
    EXPECT_EQ(Hue(px.At(360, 640)), c.top) << c.orderA << "/" << c.zA << " vs " << c.orderB << "/" << c.zB;
    RemoveNow({&a.Object(), &b.Object()});
  }
}

TEST_F(RenderTest, SpriteIsCentredAtItsNaturalSize) {
  Sprite("A", "sprites/red.svg", {1, 1, 0});  // 100 x 100 px at 100 px per unit: one unit
  const Pixels px = Frame();
  // world (0.5..1.5, 0.5..1.5) is pixels x 410..510, y 490..590
  EXPECT_EQ(Hue(px.At(412, 588)), 'r');
  EXPECT_EQ(Hue(px.At(508, 492)), 'r');
  EXPECT_EQ(Hue(px.At(406, 540)), 'k');
  EXPECT_EQ(Hue(px.At(460, 594)), 'k');
}

TEST_F(RenderTest, MirroredByNegativeScaleOrHalfTurn) {
  struct Case {
    Vec3 scale;
    Vec3 rotation;
    char left;
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 0}, 'r'},    {{-1, 1, 1}, {0, 0, 0}, 'b'},  {{1, 1, 1}, {0, 180, 0}, 'b'},
      {{1, 1, 1}, {180, 0, 0}, 'r'},  // mirrored top to bottom only
      {{1, -1, 1}, {0, 0, 0}, 'r'},   {{1, 1, 1}, {0, 0, 180}, 'b'},  {{-1, 1, 1}, {0, 180, 0}, 'r'},
  };
  for (const Case& c : cases) {
    SpriteRenderer& s = Sprite("S", "sprites/halves.svg");
    s.Object().SetLocalScale(c.scale);
    s.Object().SetLocalRotation(c.rotation);
    const Pixels px = Frame();
    EXPECT_EQ(Hue(px.At(330, 640)), c.left) << c.scale.x << "," << c.scale.y << " rot " << c.rotation.x << ","
                                            << c.rotation.y << "," << c.rotation.z;
    EXPECT_NE(Hue(px.At(390, 640)), c.left);
    RemoveNow({&s.Object()});
  }
}

TEST_F(RenderTest, MissingOrBrokenSpriteLogsOnceAndDrawsNothing) {
  for (const char* file : {"sprites/nothing_here.svg", "sprites/corrupt.svg", "sprites/nothing_here.png"}) {
    SpriteRenderer& s = Sprite("S", "sprites/red.svg");
    s.SetVisualSprite(file);  // scene data refuses missing files; code and animation may not
    testing::internal::CaptureStderr();
    Frame();
    const Pixels px = Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Hue(px.At(360, 640)), 'k') << file;
    size_t lines = 0;
    for (size_t start = 0, end; start < log.size(); start = end + 1) {
      end = log.find('\n', start);
      if (end == std::string::npos) end = log.size();
      lines += log.substr(start, end - start).find(file) != std::string::npos;
    }
    EXPECT_EQ(lines, 1u) << file << ": " << log;
    RemoveNow({&s.Object()});
  }
}

// A sprite with empty, soft and solid rows is drawn band by band: the bands line up with each
// other and with a sprite copied whole at the same place, and a see-through tint reaches the
// solid rows too.
TEST_F(RenderTest, ASpriteDrawnBandByBandLinesUpAndTakesItsTint) {
  // Left edges 20.5 px beyond the target's left side, where rounding and truncation part.
  SpriteRenderer& banded = Sprite("Banded", "sprites/banded.svg", {-3.305f, 0, 0});
  SpriteRenderer& whole = Sprite("Whole", "sprites/red.svg", {-3.305f, -2, 0});
  Pixels px = Frame();
  auto lastRed = [&](int y) {
    int x = 0;
    while (x < 200 && px.At(x + 1, y).r > 0.2f) ++x;
    return x;
  };
  const int end = lastRed(840);  // the whole copy's
  EXPECT_GT(end, 70);
  EXPECT_EQ(lastRed(670), end) << "solid rows";
  EXPECT_EQ(lastRed(635), end) << "soft rows";
  EXPECT_NEAR(px.At(40, 635).r, 0.5f, 0.03f);
  EXPECT_EQ(Hue(px.At(40, 600)), 'k') << "empty rows";
  banded.color = {1, 1, 1, 0.5f};
  px = Frame();
  EXPECT_NEAR(px.At(40, 670).r, 0.5f, 0.03f) << "solid rows under a see-through tint";
  EXPECT_NEAR(px.At(40, 635).r, 0.25f, 0.03f);
  RemoveNow({&banded.Object(), &whole.Object()});
}

// A turned sprite is turned into a picture of its own before it is blended: it must land where
// the turn puts it (its middle where the object is, to a tenth of a pixel), face the turned
// and mirrored way, take its tint and reach past the target's edge without harm.
TEST_F(RenderTest, ATurnedSpriteLandsWhereItsTurnPutsItAndFacesThatWay) {
  struct Case {
    const char* name;
    Vec3 position, scale;
    float turn;  // degrees, anticlockwise
    float alpha = 1;
  };
  const Case cases[] = {
      {"turned", {0.137f, -0.291f, 0}, {1, 1, 1}, 30},
      {"mirrored and turned", {-1.2f, 2.05f, 0}, {-1, 1, 1}, 30},
      {"shrunk and turned past a quarter", {1.3f, 1.1f, 0}, {0.63f, 0.81f, 1}, 117},
      {"see-through", {0.5f, -2, 0}, {1, 1, 1}, -41, 0.5f},
      {"across the target's edge", {0.3f, 6.3f, 0}, {1, 1, 1}, 10},
  };
  for (const Case& c : cases) {
    SpriteRenderer& s = Sprite("Turned", "sprites/halves.svg", c.position);
    s.Object().SetLocalScale(c.scale);
    s.Object().SetLocalRotation({0, 0, c.turn});
    s.color.a = c.alpha;
    const Pixels px = Frame();
    // Where a local point of the sprite (units, before scale and turn) lands on the target.
    const float a = c.turn * kDegToRad;
    auto at = [&](float x, float y) {
      const float sx = x * c.scale.x, sy = y * c.scale.y;
      const float wx = c.position.x + sx * std::cos(a) - sy * std::sin(a);
      const float wy = c.position.y + sx * std::sin(a) + sy * std::cos(a);
      return px.At(static_cast<int>(360 + wx * 100), static_cast<int>(640 - wy * 100));
    };
    // halves.svg: a red left half and a blue right half.
    const Color red = at(-0.25f, -0.2f), blue = at(0.25f, -0.2f);
    EXPECT_NEAR(red.r, c.alpha, 0.02f) << c.name;
    EXPECT_NEAR(red.b, 0, 0.02f) << c.name;
    EXPECT_NEAR(blue.b, c.alpha, 0.02f) << c.name;
    EXPECT_NEAR(blue.r, 0, 0.02f) << c.name;
    EXPECT_EQ(Hue(at(0, 0.7f)), 'k') << c.name;
    if (std::abs(c.position.x) + 0.71f < 3.6f && std::abs(c.position.y) + 0.71f < 6.4f) {
      // The middle of everything drawn, red and blue alike, is the object's place.
      double sum = 0, sumX = 0, sumY = 0;
      for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
          const Color p = px.At(x, y);
          const double weight = p.r + p.b;
          sum += weight, sumX += weight * (x + 0.5), sumY += weight * (y + 0.5);
        }
      EXPECT_NEAR(sumX / sum, 360 + c.position.x * 100, 0.1) << c.name;
      EXPECT_NEAR(sumY / sum, 640 - c.position.y * 100, 0.1) << c.name;
    }
    RemoveNow({&s.Object()});
  }
}

// A draw stretched to a size of its own is drawn from a copy stretched once, from the second
// frame on: every frame shows the pixels of the first, which SDL stretched as it drew.
TEST_F(RenderTest, AStretchedDrawShowsTheSamePixelsFromItsCopy) {
  SceneObject& holder = engine_.GetScene().Create("Material");
  auto& shared = holder.Add<SharedMaterial>();
  shared.material.SetTexture("sprites/seamless.svg");
  shared.material.pixelsPerUnit = 123;  // tiles of 122 and 121 px from a raster of 122
  shared.material.SetOffset({0.37f, 0.61f});
  engine_.GetScene().Activate(holder);
  struct Case {
    const char* name;
    const char* sprite;  // empty: the tiled material
    Vec3 position, scale;
    Color color;
  };
  const Case cases[] = {
      {"opaque", "sprites/red.svg", {0.13f, 0.21f, 0}, {1.37f, 0.83f, 1}, {1, 1, 1, 1}},
      {"see-through rows, tinted", "sprites/banded.svg", {-0.4f, 0, 0}, {1.13f, 1.13f, 1}, {1, 0.5f, 0.5f, 0.7f}},
      {"across the view's edge", "sprites/halves.svg", {-3.3f, 6.1f, 0}, {1.21f, 1.21f, 1}, {1, 1, 1, 1}},
      {"tiles and part tiles", "", {0.137f, -0.291f, 0}, {1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SpriteRenderer& s = Sprite("Stretched", c.sprite, c.position);
    if (!*c.sprite) {
      s.sharedMaterial.Bind(&holder);
      s.size = {3.1f, 9.7f};
    }
    s.Object().SetLocalScale(c.scale);
    s.color = c.color;
    const Pixels first = Frame();
    for (int frame = 2; frame <= 3; ++frame) EXPECT_TRUE(Frame().rgba == first.rgba) << c.name << ", frame " << frame;
    RemoveNow({&s.Object()});
  }
}

// Art of one colour keeps a tile of it instead of its raster. Its twin with a red band along
// the top edge has a raster of its own, drawn as any art is: below the band both show the same
// pixels, over a gradient that makes every blend's rounding show.
TEST_F(RenderTest, APlainColourKeepsOnlyATileAndShowsThePixelsOfItsRaster) {
  SpriteRenderer& back = Sprite("Back", "sprites/gradient.svg");
  back.size = {7.2f, 12.8f};
  back.sortingOrder = -1;
  struct Drawn {
    Vec3 position, scale;
    Color color;
  };
  struct Case {
    const char* name;
    std::vector<Drawn> drawn;
  };
  const Case cases[] = {
      {"as it is", {{{0.013f, 0.21f, 0}, {1, 1, 1}, {1, 1, 1, 1}}}},
      {"tinted and faded", {{{-0.4f, 0.5f, 0}, {1, 1, 1}, {1, 0.5f, 0.25f, 0.6f}}}},
      {"mirrored, across the view's edge", {{{-2.9f, -5.8f, 0}, {-1, 1, 1}, {1, 1, 1, 0.3f}}}},
      // The first tint of a frame is copied, the next one tinted as it blends.
      {"two tints in a frame", {{{0, 2, 0}, {1, 1, 1}, {0.2f, 1, 1, 0.8f}}, {{0.5f, -2, 0}, {1, 1, 1}, {1, 1, 0.3f, 0.5f}}}},
      {"stretched", {{{0.3f, 0.3f, 0}, {1.37f, 0.71f, 1}, {1, 1, 1, 0.9f}}}},
  };
  constexpr float kBand = 0.2f;  // the band's height and more, in world units
  for (const Case& c : cases) {
    Pixels shown[2];
    for (int marked = 0; marked < 2; ++marked) {
      std::vector<SceneObject*> objects;
      for (const Drawn& d : c.drawn) {
        SpriteRenderer& s = Sprite("Plain", marked ? "sprites/plain_marked.svg" : "sprites/plain.svg", d.position);
        s.size = {3.07f, 2.13f};
        s.color = d.color;
        s.Object().SetLocalScale(d.scale);
        objects.push_back(&s.Object());
      }
      for (int frame = 0; frame < 3; ++frame) shown[marked] = Frame();
      for (SceneObject* o : objects) engine_.GetScene().Remove(*o);
      engine_.RunFrame(1.0f / 60);
    }
    int differing = 0;
    for (int y = 0; y < shown[0].height; ++y) {
      const bool inBand = std::any_of(c.drawn.begin(), c.drawn.end(), [&](const Drawn& d) {
        const float top = 640 - (d.position.y + 2.13f * d.scale.y * 0.5f) * 100;
        return y >= top - 1 && y <= top + kBand * 100;
      });
      for (int x = 0; x < shown[0].width && !inBand; ++x) differing += !(shown[0].At(x, y) == shown[1].At(x, y));
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
  const Texture* plain = renderer_->Textures().GetSized("sprites/plain.svg", 307, 213);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->solid);
  EXPECT_LE(plain->tileWidth * plain->tileHeight * 4, 307 * 213) << "a tile, not the whole raster";
  EXPECT_FALSE(renderer_->Textures().GetSized("sprites/plain_marked.svg", 307, 213)->solid);
}

// A headless run draws nothing until a screenshot asks for the frame as it stands.
TEST(RenderOnDemandTest, FramesAreDrawnOnlyWhenAsked) {
  SetLogQuiet(true);
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
  settings.fixedFrameTime = true;
  settings.drawEveryFrame = false;
  Engine engine(settings);
  Renderer& renderer = AddGraphics(engine, RendererSettings::Headless());
  Scene& scene = engine.GetScene();
  scene.Create("Camera").Add<Camera>().viewSize = 6.4f;
  scene.Create("Red").Add<SpriteRenderer>().sprite.path = "sprites/red.svg";
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.DrawnLastFrame(), 0u);
  EXPECT_NE(renderer.ReadPixels().At(360, 640).r, 1.0f);
  engine.DrawNow();
  EXPECT_EQ(renderer.DrawnLastFrame(), 1u);
  EXPECT_EQ(renderer.ReadPixels().At(360, 640).r, 1.0f);
}

// An opaque sprite over the whole view hides what lies under it; a faded one hides nothing.
TEST_F(RenderTest, WhatAnOpaqueSpriteOverTheWholeViewHidesIsNeitherDrawnNorRasterised) {
  Sprite("Under", "sprites/halves.svg", {0, 0, 0}).sortingOrder = -2;
  SpriteRenderer& cover = Sprite("Cover", "sprites/blue.svg", {0, 0, 0});
  cover.sortingOrder = -1;
  cover.size = {7.2f, 12.8f};
  Sprite("Over", "sprites/red.svg", {1, 1, 0});
  const Pixels px = Frame();
  EXPECT_EQ(renderer_->DrawnLastFrame(), 2u);
  EXPECT_EQ(renderer_->Textures().Size(), 2u) << "a raster for the cover and one for the sprite over it";
  EXPECT_EQ(Hue(px.At(360, 640)), 'b');
  EXPECT_EQ(Hue(px.At(460, 540)), 'r');
  cover.color.a = 0.5f;
  Frame();
  EXPECT_EQ(renderer_->DrawnLastFrame(), 3u);
  EXPECT_EQ(renderer_->Textures().Size(), 3u);
}

// A scene that replaces another frees, once it has settled, what only the last one drew; within a
// scene, what nothing has drawn for ten seconds goes.
TEST_F(RenderTest, TexturesNoDrawerUsesAreFreed) {
  ASSERT_EQ(engine_.LoadSceneFile("scenes/red.json"), "");
  Frame();
  ASSERT_EQ(renderer_->Textures().Size(), 2u);
  ASSERT_EQ(engine_.LoadSceneFile("scenes/blue.json"), "");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(renderer_->Textures().Size(), 3u) << "the new scene settles before anything is freed";
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(renderer_->Textures().Size(), 2u) << "the red sprite's texture is freed, the shared one kept";
  const Pixels px = Frame();
  EXPECT_EQ(Hue(px.At(360, 640)), 'b');
  EXPECT_EQ(renderer_->Textures().Size(), 2u);

  engine_.GetScene().FindByName("Shared")->SetActive(false);
  for (int i = 0; i < 500; ++i) Frame();
  EXPECT_EQ(renderer_->Textures().Size(), 2u) << "kept for a while";
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(renderer_->Textures().Size(), 1u);
  EXPECT_EQ(Hue(Frame().At(360, 640)), 'b') << "what is still drawn is looked up again if it had to be";
}

TEST_F(RenderTest, SpritesOutsideTheViewAreNotDrawn) {
  Sprite("In", "sprites/red.svg", {2, 3, 0});
  Sprite("Edge", "sprites/red.svg", {4, 0, 0});  // 3.6 is the view's edge: half of it shows
  for (int i = 0; i < 10; ++i) Sprite("Out", "sprites/red.svg", {0, 8.0f + i, 0});
  Frame();
  EXPECT_EQ(renderer_->DrawnLastFrame(), 2u);
}

TEST_F(RenderTest, FastWorldMatchesSceneObjectWorld) {
  struct Case {
    Placement parent, child;
  };
  const Case cases[] = {
      {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}, {{0.5f, -1, 1}, {0, 0, 0}, {2, 3, 1}}},
      {{{1, 2, 0}, {0, 0, 30}, {2, 1, 1}}, {{1, 0, 0}, {0, 0, -75}, {1, 1, 1}}},
      {{{0, 0, 0}, {0, 180, 0}, {1, 1, 1}}, {{1, 1, 0}, {180, 0, 10}, {-1, 2, 1}}},
      {{{-3, 4, 2}, {0, 0, 90}, {1, -1, 1}}, {{2, 0, 1}, {0, 180, 45}, {0.5f, 0.5f, 1}}},
  };
  for (const Case& c : cases) {
    SceneObject& p = engine_.GetScene().Create("P");
    SceneObject& ch = engine_.GetScene().Create("C");
    ch.SetParent(&p, false);
    p.SetLocalPosition(c.parent.position);
    p.SetLocalRotation(c.parent.rotation);
    p.SetLocalScale(c.parent.scale);
    ch.SetLocalPosition(c.child.position);
    ch.SetLocalRotation(c.child.rotation);
    ch.SetLocalScale(c.child.scale);
    const WorldTransform a = ch.World(), b = FastWorld(ch);
    for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.origin.x, b.origin.x},
                        {a.origin.y, b.origin.y}, {a.origin.z, b.origin.z}})
      EXPECT_NEAR(x, y, 1e-5f);
    engine_.GetScene().Remove(p);
  }
}

TEST_F(RenderTest, SharedMaterialTilesAndChangesEveryDrawerAtOnce) {
  // tile.svg: one unit, green top half, black bottom half. Walls one unit wide, four tall.
  SceneObject& holder = engine_.GetScene().Create("Material");
  auto& shared = holder.Add<SharedMaterial>();
  shared.material.SetTexture("sprites/tile.svg");
  engine_.GetScene().Activate(holder);
  SpriteRenderer& left = Sprite("Left", "");
  SpriteRenderer& right = Sprite("Right", "");
  for (SpriteRenderer* wall : {&left, &right}) {
    wall->sharedMaterial.Bind(&holder);
    wall->Object().SetLocalScale({1, 4, 1});
  }
  left.Object().SetLocalPosition({-2, 0, 0});
  right.Object().SetLocalPosition({2, 0, 0});
  // World y 0.75, 1.75, -1.25 lie in the green halves of tiles; 0.25, -1.75 in black ones.
  auto hueAt = [](const Pixels& px, float wx, float wy) {
    return Hue(px.At(static_cast<int>(360 + wx * 100), static_cast<int>(640 - wy * 100)));
  };
  Pixels px = Frame();
  for (float x : {-2.0f, 2.0f}) {
    EXPECT_EQ(hueAt(px, x, 0.75f), 'g');
    EXPECT_EQ(hueAt(px, x, 1.75f), 'g');
    EXPECT_EQ(hueAt(px, x, -1.25f), 'g');
    EXPECT_EQ(hueAt(px, x, 0.25f), 'k');
    EXPECT_EQ(hueAt(px, x, -1.75f), 'k');
  }
  shared.material.SetOffset({0, 0.5f});  // half a tile: green and black swap
  px = Frame();
  for (float x : {-2.0f, 2.0f}) {
    EXPECT_EQ(hueAt(px, x, 0.75f), 'k');
    EXPECT_EQ(hueAt(px, x, 0.25f), 'g');
  }
  // Turned half a turn (drawn as triangles rather than copies): the pattern turns with it.
  shared.material.SetOffset({0, 0});
  for (SpriteRenderer* wall : {&left, &right}) wall->Object().SetLocalRotation({0, 0, 180});
  px = Frame();
  for (float x : {-2.0f, 2.0f}) {
    EXPECT_EQ(hueAt(px, x, 0.75f), 'k');
    EXPECT_EQ(hueAt(px, x, 0.25f), 'g');
    EXPECT_EQ(hueAt(px, x, -1.75f), 'g');
  }
  shared.material.SetTexture("sprites/blue.svg");
  px = Frame();
  EXPECT_EQ(hueAt(px, -2, 0.75f), 'b');
  EXPECT_EQ(hueAt(px, 2, 0.25f), 'b');
}

TEST_F(RenderTest, TiledMaterialAbutsWithoutSeamsAtFractionalScales) {
  // seamless.svg: 150 px, opaque to its edges, its lightest colour (#404040) running along
  // them. Drawn over white, a gap between tiles or a soft tile edge shows as a lighter line.
  engine_.GetScene().FindByName("Camera")->Get<Camera>()->background = {1, 1, 1, 1};
  constexpr float kLightest = 0x40 / 255.0f;
  SceneObject& holder = engine_.GetScene().Create("Material");
  auto& shared = holder.Add<SharedMaterial>();
  shared.material.SetTexture("sprites/seamless.svg");
  engine_.GetScene().Activate(holder);
  struct Case {
    float pixelsPerUnit;  // 100 target pixels per unit over it: tiles of 150 / ppu units
    Vec2 size;
    Vec3 scale, rotation;
    Vec2 offset;
  };
  // Raster scales that SDL_image rounds a hair under the texture's size (123, 88, 61: a soft
  // right column) or over it (44: a surface one pixel too big), drawn as copies (unturned,
  // mirrored, scaled) or as triangles (turned).
  const Case cases[] = {
      {123, {6.8f, 12.2f}, {1, 1, 1}, {0, 0, 0}, {0, 0}},
      {44, {6.8f, 12.2f}, {1, 1, 1}, {0, 0, 0}, {0.37f, 0.61f}},
      {88, {6.8f, 12.2f}, {-1, 1, 1}, {0, 0, 0}, {0.1f, 0.2f}},
      {123, {4.9f, 14.6f}, {1.37f, 0.83f, 1}, {0, 0, 0}, {0, 0}},
      {97, {6.8f, 12.2f}, {1, 1, 1}, {0, 0, 180}, {0.25f, 0}},
      {61, {12.2f, 6.8f}, {1, 1, 1}, {0, 0, 90}, {0, 0.5f}},
  };
  const Vec2 at{0.137f, -0.291f};
  for (const Case& c : cases) {
    shared.material.pixelsPerUnit = c.pixelsPerUnit;
    shared.material.SetOffset(c.offset);
    SpriteRenderer& s = Sprite("Tiles", "", {at.x, at.y, 0});
    s.sharedMaterial.Bind(&holder);
    s.size = c.size;
    s.Object().SetLocalScale(c.scale);
    s.Object().SetLocalRotation(c.rotation);
    const Pixels px = Frame();
    const bool quarter = c.rotation.z == 90;
    const float hx = 0.5f * std::abs(quarter ? c.size.y * c.scale.y : c.size.x * c.scale.x);
    const float hy = 0.5f * std::abs(quarter ? c.size.x * c.scale.x : c.size.y * c.scale.y);
    // The area's own outline may round either way: two pixels in from it.
    const int x0 = static_cast<int>(360 + (at.x - hx) * 100) + 2, x1 = static_cast<int>(360 + (at.x + hx) * 100) - 2;
    const int y0 = static_cast<int>(640 - (at.y + hy) * 100) + 2, y1 = static_cast<int>(640 - (at.y - hy) * 100) - 2;
    std::vector<int> lightInColumn(px.width), lightInRow(px.height);
    int light = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Color p = px.At(x, y);
        if (std::max({p.r, p.g, p.b}) <= kLightest + 1.5f / 255) continue;
        ++light;
        ++lightInColumn[x];
        ++lightInRow[y];
      }
    // Seams are whole lines: name the columns and rows that are light over half their length.
    std::string seams;
    for (int x = x0; x <= x1; ++x)
      if (2 * lightInColumn[x] > y1 - y0) seams += " x=" + std::to_string(x);
    for (int y = y0; y <= y1; ++y)
      if (2 * lightInRow[y] > x1 - x0) seams += " y=" + std::to_string(y);
    EXPECT_EQ(light, 0) << "ppu " << c.pixelsPerUnit << ", turned " << c.rotation.z << ", scale " << c.scale.x << " x "
                        << c.scale.y << ": lighter than the tile at" << seams;
    RemoveNow({&s.Object()});
  }
}

TEST_F(RenderTest, MaterialFileIsSharedByPath) {
  SpriteRenderer& a = Sprite("A", "");
  SpriteRenderer& b = Sprite("B", "");
  a.material.path = b.material.path = "wall.material.json";
  ASSERT_NE(a.GetMaterial(), nullptr);
  EXPECT_EQ(a.GetMaterial(), b.GetMaterial());
  EXPECT_EQ(a.GetMaterial()->texture.path, "sprites/tile.svg");
  a.material.path = "sprites/red.svg";  // not a material file
  testing::internal::CaptureStderr();
  EXPECT_EQ(a.GetMaterial(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("sprites/red.svg"), std::string::npos);
}

TEST_F(RenderTest, WorldTextDrawsTypographicCharactersAndIsFreedWhenUnused) {
  SceneObject& o = engine_.GetScene().Create("Label");
  auto& label = o.Add<TextLabel>();
  label.text = "It’s – …";
  label.fontSize = 1;
  label.color = {1, 0, 0, 1};
  engine_.GetScene().Activate(o);
  Pixels px = Frame();
  int red = 0;
  for (int x = 200; x < 520; ++x)
    for (int y = 590; y < 690; ++y) red += Hue(px.At(x, y)) == 'r';
  EXPECT_GT(red, 200);
  EXPECT_EQ(renderer_->Texts().Size(), 1u);
  // Each glyph of the line is in the font: the text is as wide as its parts together.
  TextStyle style;
  style.pixelSize = 40;
  const Texture* whole = renderer_->Texts().Get("’–…", style);
  const Texture* apostrophe = renderer_->Texts().Get("’", style);
  ASSERT_TRUE(whole && apostrophe);
  EXPECT_GT(whole->width, 2 * apostrophe->width);
  label.text.clear();
  for (int i = 0; i < 130; ++i) engine_.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer_->Texts().Size(), 0u);
}

// A rimmed world label, as the floor labels are over the clouds: the rim of its own colour lies
// round the glyphs, which stay where they were, and fades with the label.
TEST_F(RenderTest, AWorldLabelsOutlineRimsItsGlyphsAndFadesWithThem) {
  SceneObject& o = engine_.GetScene().Create("Label");
  auto& label = o.Add<TextLabel>();
  label.text = "I";
  label.fontSize = 3;
  label.color = {1, 1, 1, 1};
  label.outlineColor = {1, 0, 0, 1};
  engine_.GetScene().Activate(o);
  const auto leftEdge = [](const Pixels& px) {
    for (int x = 0; x < px.width; ++x)
      if (px.At(x, 640).r > 0.5f) return x;
    return -1;
  };
  const int glyph = leftEdge(Frame());
  ASSERT_GT(glyph, 300);
  label.outline = 0.08f;
  Pixels px = Frame();
  EXPECT_NEAR(leftEdge(px), glyph - 8, 1);
  EXPECT_LT(px.At(glyph - 4, 640).g, 0.1f) << "the rim has its own colour";
  EXPECT_GT(px.At(glyph + 4, 640).g, 0.9f) << "the glyphs keep the label's";
  label.color.a = 0.5f;
  px = Frame();
  EXPECT_NEAR(px.At(glyph - 4, 640).r, 0.5f, 0.05f) << "the rim fades with the label";
}

TEST_F(RenderTest, ParticlesBurstMoveAndDie) {
  SceneObject& o = engine_.GetScene().CreateStaged("Sparks", nullptr, false);
  auto& e = o.Add<ParticleEmitter>();
  e.rate = 0;
  e.burst = 30;
  e.lifetime = 0.5f;
  e.maxParticles = 20;
  e.speed = {1, 1};
  e.startColor = {1, 0, 0, 1};
  e.endColor = {1, 0, 0, 1};
  e.startSize = e.endSize = 0.3f;
  engine_.GetScene().Activate(o);
  EXPECT_EQ(e.ParticleCount(), 20u);  // capped
  Frame();
  EXPECT_EQ(renderer_->DrawnLastFrame(), 1u);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(e.ParticleCount(), 0u);
  e.rate = 60;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(static_cast<double>(e.ParticleCount()), 10, 1);
  e.Stop();
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(e.ParticleCount(), 0u);
}

TEST_F(RenderTest, WindowEventsBecomeInput) {
  Input& input = engine_.GetInput();
  auto event = [&](Uint32 type, auto fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    input.EndTick(1.0f / 60);
    renderer_->HandleEvent(e);
  };
  // A finger at a quarter of the window's width and height: the window is the 720 x 1280 canvas.
  event(SDL_FINGERDOWN, [](SDL_Event& e) {
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
  });
  EXPECT_TRUE(input.PrimaryDown());
  ASSERT_TRUE(input.HasPointer());
  EXPECT_NEAR(input.PointerPosition().x, 180, 0.01);
  EXPECT_NEAR(input.PointerPosition().y, 320, 0.01);
  event(SDL_FINGERMOTION, [](SDL_Event& e) {
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
  });
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_NEAR(input.Touches()[0].position.x, 360, 0.01);
  // A second finger while the first rests is a new press.
  event(SDL_FINGERDOWN, [](SDL_Event& e) {
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
  });
  EXPECT_TRUE(input.PrimaryDown());
  event(SDL_FINGERUP, [](SDL_Event& e) { e.tfinger.fingerId = 5; });
  EXPECT_FALSE(input.PrimaryHeld());

  struct KeyCase {
    SDL_Keycode code;
    Key key;
  };
  for (auto [code, key] : {KeyCase{SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_ESCAPE, Key::Escape},
                           {SDLK_AC_BACK, Key::Escape}, {SDLK_SPACE, Key::Space}}) {
    event(SDL_KEYDOWN, [&](SDL_Event& e) { e.key.keysym.sym = code; });
    EXPECT_TRUE(input.KeyDown(key)) << code;
    event(SDL_KEYUP, [&](SDL_Event& e) { e.key.keysym.sym = code; });
    EXPECT_FALSE(input.KeyHeld(key)) << code;
  }
  event(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_SPACE; });
  EXPECT_TRUE(input.PrimaryDown()) << "space is the primary action";
  event(SDL_KEYUP, [](SDL_Event& e) { e.key.keysym.sym = SDLK_SPACE; });

  event(SDL_CONTROLLERBUTTONDOWN, [](SDL_Event& e) { e.cbutton.button = SDL_CONTROLLER_BUTTON_A; });
  EXPECT_TRUE(input.PrimaryDown()) << "a gamepad's A is the primary action";
  EXPECT_FALSE(input.HasPointer());
  event(SDL_CONTROLLERBUTTONUP, [](SDL_Event& e) { e.cbutton.button = SDL_CONTROLLER_BUTTON_A; });

  const bool overlay = renderer_->FpsOverlayShown();
  event(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_F3; });
  EXPECT_NE(renderer_->FpsOverlayShown(), overlay);
  event(SDL_KEYDOWN, [](SDL_Event& e) {
    e.key.keysym.sym = SDLK_F3;
    e.key.repeat = 1;
  });
  EXPECT_NE(renderer_->FpsOverlayShown(), overlay) << "a held key's repeats do not toggle it back";

  EXPECT_FALSE(engine_.QuitRequested());
  event(SDL_QUIT, [](SDL_Event&) {});
  EXPECT_TRUE(engine_.QuitRequested());
}

}  // namespace
}  // namespace fc
