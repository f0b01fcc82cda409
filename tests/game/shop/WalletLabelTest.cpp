// The wallet where burgers are spent: the shop, the gift machine and the burger panel show it,
// count down to a purchase and up to a win, and a spin's burger prize, saved before the reel
// moves, is counted only once the reel has landed on it and the win has been shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/UiText.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

int Shown(test::WholeGame& game, const std::string& panel) {
  return std::stoi(game.Find(panel + "/Card/Wallet/Amount")->Get<UiText>()->text);
}

void Click(test::WholeGame& game, const std::string& path) { game.Ask({{"cmd", "click"}, {"path", path}}); }

TEST(WalletLabelTest, EachPanelWhereBurgersAreSpentShowsTheWalletAsItComesUp) {
  const struct {
    const char* panel;
    std::function<void(test::WholeGame&)> open;
  } cases[] = {
      {"Canvas/StoreMenu", [](test::WholeGame& g) { Click(g, "Canvas/MainMenu/Shop"); }},
      {"Canvas/GiftShopMenu", [](test::WholeGame& g) { Click(g, "Canvas/MainMenu/Gift"); }},
      {"Canvas/BurgerShopMenu", [](test::WholeGame& g) { g.Send("Canvas", "BurgerShopEnter"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    test::WholeGame game;
    game.BootToMainMenu();
    game.SetSetting("currency_burgar", 123456);
    c.open(game);
    game.Ask({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(Shown(game, c.panel), 123456) << "at once, not counted up from an old value";
  }
}

TEST(WalletLabelTest, APurchaseIsCountedDown) {
  test::WholeGame game;
  game.BootToMainMenu();
  game.SetSetting("currency_burgar", 1000);
  Click(game, "Canvas/MainMenu/Shop");
  Click(game, "Canvas/StoreMenu/Card/PowerUpsTab");
  game.Advance(0.5);
  Click(game, "Canvas/StoreMenu/Card/PowerUps/Magnet/Buy");
  game.Advance(0.3);
  const int midway = Shown(game, "Canvas/StoreMenu");
  EXPECT_LT(midway, 1000);
  EXPECT_GT(midway, 500) << "counting, not jumping";
  game.Advance(0.4);
  EXPECT_EQ(Shown(game, "Canvas/StoreMenu"), 500);
}

TEST(WalletLabelTest, ASpinsBurgerPrizeIsCountedOnlyOnceTheReelHasLandedOnIt) {
  test::WholeGame game;
  game.BootToMainMenu();
  // Every character is owned, so the machine gives burgers; no free gift is due.
  for (int n = 1; n <= 33; ++n) game.SetSetting("ch_zo_" + std::to_string(n), 1);
  game.SetSetting("CharacterGift", -1);
  game.SetSetting("currency_burgar", 1000);
  Click(game, "Canvas/MainMenu/Gift");
  game.Advance(0.5);
  Click(game, "Canvas/GiftShopMenu/Card/Spin");
  const UiText& prize = *game.Find("Canvas/GiftShopMenu/Card/PrizeBurgers")->Get<UiText>();
  double shownFor = 0;
  int before = 1000, last = 0;
  bool revealed = false;
  for (int frame = 0; frame < 12 * 60 && game.Find("Canvas/GiftShopMenu")->ActiveSelf(); ++frame) {
    game.Ask({{"cmd", "step"}, {"frames", 1}});
    revealed = revealed || !prize.text.empty();
    if (!revealed) {
      // The price counts down; the prize must not show before the reel lands.
      EXPECT_LE(Shown(game, "Canvas/GiftShopMenu"), before) << "at frame " << frame;
      before = Shown(game, "Canvas/GiftShopMenu");
    } else if (!prize.text.empty()) {
      shownFor += 1.0 / 60;
    }
    if (game.Find("Canvas/GiftShopMenu")->ActiveSelf()) last = Shown(game, "Canvas/GiftShopMenu");
  }
  EXPECT_EQ(before, 900) << "the spin's price was counted down";
  const int wallet = game.Ask({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"].get<int>();
  EXPECT_GT(wallet, 900);
  EXPECT_EQ(last, wallet) << "the prize was counted up while the win showed";
  EXPECT_GE(shownFor, 3.0) << "the win stays up long enough to read it and watch the wallet count";
}

}  // namespace
}  // namespace fc
