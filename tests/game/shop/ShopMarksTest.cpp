// The shop says what is owned and what is chosen: the tab of the page that shows is marked, a
// character owned shows no price, and the one in use says so.
#include <gtest/gtest.h>

#include <string>

#include "support/WholeGame.h"

namespace fc {
namespace {

// The parts looked up below are written relative to the shop card, and the trailing slash lets a
// part's path be appended directly.
constexpr const char* kCard = "Canvas/StoreMenu/Card/";

// A part that isn't found counts as not shown, so an expected false also holds for a path that
// doesn't exist; the true cases are what prove the names.
bool Shows(test::WholeGame& game, const std::string& part) {
  const SceneObject* o = game.Find(kCard + part);
  return o && o->ActiveInHierarchy();
}

TEST(ShopMarksTest, TheTabOfThePageShownIsMarked) {
  test::WholeGame game;
  game.BootToMainMenu();
  game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Shop"}});
  EXPECT_TRUE(Shows(game, "CharactersTabMark")) << "the shop opens on the characters";
  // The shop opens on the characters, so starting with PowerUpsTab and ending with CharactersTab
  // makes each click change the page. The inner loop then checks all three marks, so an old mark
  // left on fails too.
  for (const std::string tab : {"PowerUpsTab", "BurgersTab", "CharactersTab"}) {
    SCOPED_TRACE(tab);
    game.Ask({{"cmd", "click"}, {"path", kCard + tab}});
    for (const char* other : {"CharactersTab", "PowerUpsTab", "BurgersTab"})
      EXPECT_EQ(Shows(game, std::string(other) + "Mark"), tab == other) << other;
  }
}

TEST(ShopMarksTest, OnlyACharacterNotOwnedShowsAPriceAndTheOneInUseSaysSo) {
  const struct {
    int character;
    bool price, buy, select, inUse;
  } cases[] = {{0, false, false, false, true}, {2, false, false, true, false}, {5, true, true, false, false}};
  test::WholeGame game;
  game.BootToMainMenu();
  game.SetSetting("ch_zo_2", 1);
  game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Shop"}});
  // The cursor position carries over between cases, so they must stay in ascending order: 0
  // presses for character 0, two for 2, three more for 5.
  int at = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    for (; at < c.character; ++at) {
      game.Ask({{"cmd", "key"}, {"key", "right"}, {"state", "down"}});
      game.Ask({{"cmd", "step"}, {"frames", 1}});
      game.Ask({{"cmd", "key"}, {"key", "right"}, {"state", "up"}});
      game.Advance(0.3);
    }
    game.Advance(0.5);
    EXPECT_EQ(Shows(game, "Characters/Price"), c.price);
    EXPECT_EQ(Shows(game, "Characters/PriceBurger"), c.price);
    EXPECT_EQ(Shows(game, "Characters/Buy"), c.buy);
    EXPECT_EQ(Shows(game, "Characters/Select"), c.select);
    EXPECT_EQ(Shows(game, "Characters/InUse"), c.inUse);
  }
}

}  // namespace
}  // namespace fc
