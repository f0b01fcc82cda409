// The world's screen filters and weather, drawn through the headless renderer and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleField.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

bool IsRed(Color c) { return c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; }

// A black view of 100 target pixels per world unit around the origin.
class ScreenEffectsTest : public ::testing::Test {
 protected:
  ScreenEffectsTest() : engine_(Settings()) {
    SetLogQuiet(true);
    renderer_ = &AddGraphics(engine_, RendererSettings::Headless());
    SceneObject& cam = engine_.GetScene().Create("Camera");
    camera_ = &cam.Add<Camera>();
    camera_->viewSize = 6.4f;
    camera_->background = {0, 0, 0, 1};
    engine_.GetScene().Activate(cam);
  }
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
    s.fixedFrameTime = true;
    return s;
  }
  template <typename T>
  T& Staged(const char* name) {
    return engine_.GetScene().CreateStaged(name, nullptr, false).Add<T>();
  }
  Pixels Frame() {
    engine_.RunFrame(1.0f / 60);
    return renderer_->ReadPixels();
  }

  Engine engine_;
  Renderer* renderer_;
  Camera* camera_;
};

TEST_F(ScreenEffectsTest, AnOverlayCoversTheWholeViewAtAnyZoomWhereverItsObjectIs) {
  auto& overlay = Staged<ScreenOverlay>("Filter");
  overlay.sprite.path = "sprites/red.svg";
  overlay.Object().SetLocalPosition({40, -25, 0});  // far out of view: an overlay ignores its place
  engine_.GetScene().Activate(overlay.Object());
  for (float viewSize : {6.4f, 3.1f, 9.0f}) {
    camera_->viewSize = viewSize;
    const Pixels px = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {719, 0}, {0, 1279}, {719, 1279}, {360, 640}})
      EXPECT_TRUE(IsRed(px.At(x, y))) << "view size " << viewSize << " at " << x << "," << y;
  }
  overlay.color.a = 0;
  EXPECT_FALSE(IsRed(Frame().At(360, 640))) << "a see-through overlay is not drawn";
}

TEST_F(ScreenEffectsTest, AFilterWithAClearMiddleIsDrawnEdgeToEdgeAndLeavesTheMiddleAlone) {
  // Only the parts that show are copied: the band must still meet the view's edges and end
  // where the picture's band ends, on every row and column.
  auto& overlay = Staged<ScreenOverlay>("Filter");
  overlay.sprite.path = "sprites/red_frame.svg";  // a border a fifth of the picture deep
  engine_.GetScene().Activate(overlay.Object());
  const Pixels px = Frame();
  for (int x = 0; x < 720; ++x) {
    const bool band = x < 142 || x >= 578, middle = x >= 146 && x < 574;
    if (band) {
      EXPECT_TRUE(IsRed(px.At(x, 640))) << "row 640, x " << x;
    } else if (middle) {
      EXPECT_EQ(px.At(x, 640).r, 0) << "row 640, x " << x;
    }
    EXPECT_TRUE(IsRed(px.At(x, 100))) << "the top band, x " << x;
  }
  for (int y = 0; y < 1280; ++y) {
    const bool band = y < 254 || y >= 1026, middle = y >= 258 && y < 1022;
    if (band) {
      EXPECT_TRUE(IsRed(px.At(360, y))) << "column 360, y " << y;
    } else if (middle) {
      EXPECT_EQ(px.At(360, y).r, 0) << "column 360, y " << y;
    }
    EXPECT_TRUE(IsRed(px.At(10, y))) << "the left band, y " << y;
  }
}

TEST_F(ScreenEffectsTest, ParticlesThatDoNotSpinAreDrawnUprightAtTheirOwnSizeAndTint) {
  // The tint is multiplied into the particle's own raster instead of applied when drawing:
  // the picture must be the same. Over black, so the red channel shows colour times opacity.
  struct Case {
    Color tint;
    int red;
  };
  for (const Case& c : {Case{{1, 1, 1, 1}, 255}, Case{{0.5f, 1, 1, 1}, 128}, Case{{1, 1, 1, 0.5f}, 128},
                        Case{{0.5f, 0.2f, 0.9f, 0.5f}, 64}}) {
    auto& field = Staged<ParticleField>("Weather");
    field.count = 1;
    field.area = {0.01f, 0.01f};
    field.sizes = {0.4f, 0.4f};  // 40 pixels
    field.velocityMin = field.velocityMax = {0, 0};
    field.edgeFade = 0;
    field.sprite.path = "sprites/red.svg";
    field.colorA = field.colorB = c.tint;
    engine_.GetScene().Activate(field.Object());
    const Pixels px = Frame();
    field.Object().SetActive(false);
    int left = px.width, right = -1, top = px.height, bottom = -1, lit = 0;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        if (px.At(x, y).r > 0.1f) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          ++lit;
          ASSERT_NEAR(px.At(x, y).r * 255, c.red, 3) << "tint " << c.tint.r << "," << c.tint.a << " at " << x << "," << y;
          ASSERT_LT(px.At(x, y).g + px.At(x, y).b, 0.02f);
        }
    EXPECT_EQ(right - left + 1, 40);
    EXPECT_EQ(bottom - top + 1, 40);
    EXPECT_EQ(lit, 40 * 40) << "a full square, not turned";
  }
}

TEST_F(ScreenEffectsTest, AFieldFillsItsBoxFromTheFirstFrameAndNeverLeavesItWhileDrifting) {
  auto& field = Staged<ParticleField>("Snow");
  field.count = 300;
  field.area = {1, 2};  // pixels 260..460 across, 440..840 down
  field.sizes = {0.04f, 0.04f};
  field.velocityMin = {0.5f, -3};
  field.velocityMax = {1.5f, -1};
  field.sway = 0.2f;
  field.edgeFade = 0;
  field.colorA = field.colorB = {1, 0, 0, 1};
  engine_.GetScene().Activate(field.Object());
  EXPECT_EQ(field.ParticleCount(), 300u);
  for (int frame = 0; frame < 240; frame += 30) {
    const Pixels px = Frame();
    int quarters[4] = {};
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) {
        if (!IsRed(px.At(x, y))) continue;
        ASSERT_TRUE(x >= 236 && x <= 484 && y >= 436 && y <= 844) << "frame " << frame << ": " << x << "," << y;
        ++quarters[(x < 360 ? 0 : 1) + (y < 640 ? 0 : 2)];
      }
    for (int q : quarters) EXPECT_GT(q, 0) << "frame " << frame << ": a quarter of the box is empty";
    for (int i = 0; i < 29; ++i) engine_.RunFrame(1.0f / 60);
  }
}

}  // namespace
}  // namespace fc
