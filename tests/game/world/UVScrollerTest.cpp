// The texture scrollers: a steady scroll with the horizontal term halved, a jitter that stays
// within the clock times the speed, and neither moves anything at speed (0, 0).
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/UVScroller_Random.h"
#include "game/world/UVScroller_xy.h"
#include "platform/render/SharedMaterial.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

class UVScrollerTest : public GameFixture {
 protected:
  // A drawer on a material of the scene, and the scroller of kind T on the drawer's object.
  template <class T>
  T& MakeScroller(Vec2 speed) {
    material_ = &Create("WallMaterial").Add<SharedMaterial>().material;
    SceneObject& wall = Create("Wall");
    wall.Add<SpriteRenderer>().sharedMaterial.Bind(GetScene().FindByName("WallMaterial"));
    T& scroller = wall.Add<T>();
    scroller.scrollSpeed = speed;
    return scroller;
  }
  Vec2 Offset() const { return material_->offset; }
  float Clock() const { return static_cast<float>(GameFixture::Clock()); }

  Material* material_ = nullptr;
};

TEST_F(UVScrollerTest, TheSteadyScrollRunsWithTheClockAtHalfSpeedSideways) {
  MakeScroller<UVScroller_xy>({0.4f, -0.2f});
  Frames(90);
  EXPECT_FLOAT_EQ(Offset().x, Clock() * 0.4f * 0.5f);
  EXPECT_FLOAT_EQ(Offset().y, Clock() * -0.2f);
}

TEST_F(UVScrollerTest, TheJitterStaysWithinTheClockTimesTheSpeedAndKeepsMoving) {
  MakeScroller<UVScroller_Random>({1, 2});
  int negative = 0, positive = 0;
  Vec2 last = Offset();
  int changes = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float t = Clock();
    EXPECT_LE(std::abs(Offset().x), t * 0.5f + 1e-5f);
    EXPECT_LE(std::abs(Offset().y), t * 2 + 1e-5f);
    (Offset().y < 0 ? negative : positive)++;
    changes += Offset() != last;
    last = Offset();
  }
  EXPECT_GT(negative, 20);
  EXPECT_GT(positive, 20);
  EXPECT_GE(changes, 119) << "a fresh draw every frame";
}

TEST_F(UVScrollerTest, AtSpeedZeroNeitherScrollerMovesTheTexture) {
  MakeScroller<UVScroller_xy>({});
  Frames(30);
  EXPECT_EQ(Offset(), (Vec2{}));
  Boot();
  MakeScroller<UVScroller_Random>({});
  Frames(30);
  EXPECT_EQ(Offset(), (Vec2{}));
}

}  // namespace
}  // namespace fc::gametest
