// The world's screen filters and weather, drawn through the headless renderer and read back.
#include <gtest/gtest.h>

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
