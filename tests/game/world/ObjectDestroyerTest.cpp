// Cleanup: an object the character has left more than Dist below goes, with all it holds, at the
// next two-second check; one exactly Dist below, or above the character, stays.
#include <gtest/gtest.h>

#include "game/world/ObjectDestroyer.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

class ObjectDestroyerTest : public GameFixture {
 protected:
  SceneObject& MakePlayer(float y) {
    SceneObject& p = Create("Player", {0, y, 1});
    p.SetTag("Player");
    return p;
  }
  ObjectHandle MakeBlock(float y) {
    SceneObject& block = Create("Block", {0, y, 2});
    block.Add<ObjectDestroyer>();
    return block.Handle();
  }
  bool Exists(ObjectHandle h) { return GetScene().IsValid(h); }
  // Just before and just after a check at `seconds` of game time.
  void JustBefore(float seconds) { Frames(FramesIn(seconds) - 1); }
};

TEST_F(ObjectDestroyerTest, OnlyWhatLiesMoreThanDistBelowGoesAtTheCheck) {
  struct Case {
    float below;  // the character's height over the object's
    bool removed;
  };
  for (const Case& c : {Case{60, false}, Case{60.01f, true}, Case{200, true}, Case{0, false}, Case{-80, false}}) {
    Boot();
    MakePlayer(c.below);
    const ObjectHandle block = MakeBlock(0);
    JustBefore(ObjectDestroyer::kCheckInterval);
    EXPECT_TRUE(Exists(block)) << c.below << ": nothing goes before the first check";
    Frames(2);
    EXPECT_EQ(!Exists(block), c.removed) << c.below;
  }
}

TEST_F(ObjectDestroyerTest, TheCheckRepeatsAsTheCharacterClimbsAndTakesTheChildrenAlong) {
  SceneObject& player = MakePlayer(10);
  const ObjectHandle block = MakeBlock(0);
  SceneObject& dog = Create("Dog", {1, 2, 2});
  dog.SetParent(GetScene().Get(block));
  const ObjectHandle child = dog.Handle();
  Seconds(5);
  ASSERT_TRUE(Exists(block));
  player.SetPosition({0, 75, 1});  // climbed past in the middle of a period: the next check, at 6 s
  JustBefore(1);
  EXPECT_TRUE(Exists(block));
  Frames(2);
  EXPECT_FALSE(Exists(block));
  EXPECT_FALSE(Exists(child));
}

TEST_F(ObjectDestroyerTest, ADistOfItsOwnCountsAndWithoutACharacterNothingGoes) {
  MakePlayer(30);
  SceneObject& effect = Create("Effect", {0, 0, 5});
  effect.Add<ObjectDestroyer>().Dist = 20;
  const ObjectHandle shortLived = effect.Handle();
  Seconds(2.1f);
  EXPECT_FALSE(Exists(shortLived));

  Boot();
  const ObjectHandle block = MakeBlock(-500);
  Seconds(4.1f);
  EXPECT_TRUE(Exists(block));
}

}  // namespace
}  // namespace fc::gametest
