// The look each creature takes from the selected character, through the shipped catalogue.
#include <gtest/gtest.h>

#include "game/creatures/CreatureLooks.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// The case loads the game's real data files, writes a character number under PlayerSelect and asks
// CreatureLookFor what each kind of creature should look like. Nothing is rebuilt between the
// rows, so every answer has to follow the number stored at that moment.
class CreatureLooksTest : public GameFixture {};

TEST_F(CreatureLooksTest, EachCharacterGivesTheCreaturesItsLookAndGranniesOnlyTheDogs) {
  LoadGameContent(*engine_, FLAPCLIMB_SOURCE_ASSETS "/data");
  // Dog and bird differ only in the Granny rows, where birds stay Plain. A negative number gives
  // Plain too.
  const struct {
    int character;
    CreatureLook dog, bird;
  } cases[] = {
      {10, CreatureLook::Ghost, CreatureLook::Ghost}, {32, CreatureLook::Ghost, CreatureLook::Ghost},
      {11, CreatureLook::Space, CreatureLook::Space}, {27, CreatureLook::Space, CreatureLook::Space},
      {3, CreatureLook::Granny, CreatureLook::Plain}, {12, CreatureLook::Granny, CreatureLook::Plain},
      {26, CreatureLook::Hell, CreatureLook::Hell},   {33, CreatureLook::Hell, CreatureLook::Hell},
      {0, CreatureLook::Plain, CreatureLook::Plain},  {16, CreatureLook::Plain, CreatureLook::Plain},
      {34, CreatureLook::Plain, CreatureLook::Plain}, {-5, CreatureLook::Plain, CreatureLook::Plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    Store().SetInt("PlayerSelect", c.character);
    EXPECT_EQ(CreatureLookFor(*engine_, CreatureKind::Dog), c.dog);
    EXPECT_EQ(CreatureLookFor(*engine_, CreatureKind::Bird), c.bird);
    // Walking birds have no column of their own, because they must match the flying ones in every
    // row.
    EXPECT_EQ(CreatureLookFor(*engine_, CreatureKind::WalkingBird), c.bird);
  }
}

}  // namespace
}  // namespace fc::gametest
