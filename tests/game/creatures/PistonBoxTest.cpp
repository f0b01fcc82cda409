// Pistons: the stroke frame by frame and when their shapes are on. Boxes: only the character
// smashes them.
#include <gtest/gtest.h>

#include "game/creatures/Box.h"
#include "game/creatures/Piston.h"
#include "platform/physics/Colliders.h"
#include "support/CreatureFixture.h"

namespace fc::gametest {
namespace {

// The piston case records both plungers after each frame of one whole stroke plus the first frame
// of the next, then checks the recording phase by phase. The box case sends collisions directly to
// the box, first from another object and then from the character, and looks at the scene and the
// recorded sounds after each.
class PistonBoxTest : public CreatureFixture {
 protected:
  Piston& MakePiston(float leftX, float rightX) {
    SceneObject& root = Create("Piston", {0, 3, 2});
    SceneObject& left = Create("PistonLeft", {leftX, 3.5f, 2});
    SceneObject& right = Create("PistonRight", {rightX, 3.5f, 2});
    left.SetParent(&root);
    right.SetParent(&root);
    Piston& piston = root.Add<Piston>();
    piston.PistonLeft.Set(&left);
    piston.PistonRight.Set(&right);
    // The lambda is called on the spot: it adds the shape to the plunger and returns the plunger,
    // whose address goes to Bind. The shape therefore exists before the binding is made.
    piston.LeftCollider.Bind(&[&]() -> SceneObject& {
      left.Add<BoxCollider2D>();
      return left;
    }());
    piston.RightCollider.Bind(&[&]() -> SceneObject& {
      right.Add<BoxCollider2D>();
      return right;
    }());
    return piston;
  }
};

struct Phase {
  int frames;
  bool shapesOn;
};

TEST_F(PistonBoxTest, AStrokeClosesInTwelveFramesAndOpensInTwentyWithShapesOnlyWhileClosing) {
  Piston& piston = MakePiston(-2, 0.5f);  // set up anywhere: the start puts them at 3.3
  SceneObject& left = *piston.PistonLeft.Get();
  SceneObject& right = *piston.PistonRight.Get();
  std::vector<float> xs;
  std::vector<bool> on;
  auto sample = [&] {
    xs.push_back(left.Position().x);
    on.push_back(piston.LeftCollider.Get()->Enabled() && piston.RightCollider.Get()->Enabled());
    EXPECT_FLOAT_EQ(right.Position().x, -left.Position().x) << "the right plunger mirrors the left";
    EXPECT_FLOAT_EQ(left.Position().y, 3.5f);
    EXPECT_FLOAT_EQ(left.Position().z, 2);
  };
  // The phases are 12 frames closing, 30 closed, 20 opening and 180 open. The one extra frame
  // catches the start of the next stroke.
  for (int i = 0; i < 12 + 30 + 20 + 180 + 1; ++i) {
    Frames(1);
    sample();
  }
  // Closing: 0.02, 0.05, 0.08, ... a frame from -3.3; the twelfth step overshoots to about -1.08.
  float expected = -3.3f;
  for (int i = 0; i < 12; ++i) {
    // Each step is 0.03 longer than the one before. Eleven steps reach only -1.43, short of the
    // closed position at -1.35, so a twelfth is needed and carries the plunger past it.
    expected += 0.02f + 0.03f * static_cast<float>(i);
    EXPECT_NEAR(xs[i], expected, 1e-4) << "closing frame " << i + 1;
    EXPECT_TRUE(on[i]);
  }
  EXPECT_NEAR(xs[11], -1.08f, 1e-4);
  // Closed for half a second, shapes off, exactly at 1.35.
  for (int i = 12; i < 12 + 30; ++i) {
    // Exact equality works because the plunger is set to the closed position, not left where the
    // steps took it.
    EXPECT_EQ(xs[i], -1.35f) << "closed frame " << i;
    EXPECT_FALSE(on[i]);
  }
  // Opening: 0.1 a frame, the twentieth step to about -3.35, then exactly -3.3 for 3 s.
  const int opening = 12 + 30;
  for (int i = 0; i < 20; ++i) {
    // Nineteen steps reach -3.25, still short of -3.3, so the twentieth goes slightly beyond
    // before the plunger is set back.
    EXPECT_NEAR(xs[opening + i], -1.35f - 0.1f * static_cast<float>(i + 1), 1e-4) << "opening frame " << i + 1;
    EXPECT_FALSE(on[opening + i]);
  }
  for (int i = opening + 20; i < opening + 20 + 180; ++i) {
    EXPECT_EQ(xs[i], -3.3f);
    EXPECT_FALSE(on[i]);
  }
  EXPECT_TRUE(on.back()) << "the next stroke closes again";
  // The first closing step is only 0.02, which puts the plunger at -3.28.
  EXPECT_LT(xs.back(), -3.2f);
}

TEST_F(PistonBoxTest, OnlyTheCharacterSmashesABox) {
  SceneObject& box = Create("Box", {1.6f, 4, 2});
  box.SetTag("Box");
  box.Add<BoxCollider2D>();
  box.Add<Box>().Fx = {"templates/puff.json"};
  Frames(1);
  SceneObject& dropping = Create("Dropping");
  box.Get<Box>()->OnCollisionEnter({nullptr, &dropping, nullptr, {}, {}});
  // A smashed box leaves the scene by the next frame, so the check waits one frame to give a wrong
  // smash time to show.
  Frames(1);
  ASSERT_TRUE(GetScene().IsValid(box.Handle())) << "a box hit by anything else stays";
  EXPECT_TRUE(audio_->calls.empty());

  const ObjectHandle boxHandle = box.Handle();  // the object itself is freed once smashed
  box.Get<Box>()->OnCollisionEnter({nullptr, player_, nullptr, {}, {}});
  // No frame has run since the hit, so the puff and the sound must both come from within the
  // collision call.
  const SceneObject* puff = GetScene().FindByName("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->Position(), (Vec3{1.6f, 4, 2}));
  EXPECT_EQ(audio_->TimesOf("BoxSmash").size(), 1u);
  Frames(1);
  EXPECT_FALSE(GetScene().IsValid(boxHandle));
}

}  // namespace
}  // namespace fc::gametest
