// The burger shop a refused purchase opens: it comes up on top of whichever panel asked for it,
// says how many burgers are missing and offers the ways to earn them, a video that pays 25
// burgers when watched to the end and the gift machine.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/CharacterCatalogue.h"
#include "game/shop/ShopTable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

constexpr int kWallet = 30;

class BurgerShopTest : public ::testing::Test {
 protected:
  explicit BurgerShopTest(const char* ads = "never") : game_(1, {{"ads.mode", ads}}) {
    game_.BootToMainMenu();
    game_.SetSetting("currency_burgar", kWallet);
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(game_.Ask({{"cmd", "click"}, {"path", path}})["pressed"].get<bool>()) << path;
    game_.Advance(0.6);
  }
  void Key(const char* key) {
    game_.Ask({{"cmd", "key"}, {"key", key}, {"state", "down"}});
    game_.Ask({{"cmd", "step"}, {"frames", 1}});
    game_.Ask({{"cmd", "key"}, {"key", key}, {"state", "up"}});
    game_.Advance(0.6);
  }
  // What a tap at the middle of `path` would press.
  std::string HitAt(const std::string& path) {
    const std::optional<Vec2> at = game_.engine().GetService<UiSystem>()->CanvasCentreOf(*game_.Find(path));
    if (!at) return "(" + path + " is not shown)";
    const nlohmann::json hit = game_.Ask({{"cmd", "hit"}, {"at", {at->x, at->y}}})["path"];
    return hit.is_string() ? hit.get<std::string>() : "(nothing)";
  }
  int Wallet() { return game_.Ask({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"].get<int>(); }

  test::WholeGame game_;
};

class BurgerShopVideoTest : public BurgerShopTest {
 protected:
  BurgerShopVideoTest() : BurgerShopTest("normal") {}
};

TEST_F(BurgerShopTest, ARefusedPurchaseOpensItOnTopOfThePanelThatAskedAndSaysWhatIsMissing) {
  const ShopTable& shop = ShopTable::Of(game_.engine());
  const struct {
    const char* what;
    int price;
    std::function<void()> refuse;
  } triggers[] = {
      {"a character", CharacterCatalogue::Of(game_.engine()).At(1).price,
       [&] {
         Click("Canvas/MainMenu/Shop");
         game_.Ask({{"cmd", "tap"}, {"at", {360, 1000}}});  // on the card: the keyboard focus goes away
         game_.Advance(0.2);
         Key("right");  // the strip steps to the first character for sale
         Click("Canvas/StoreMenu/Card/Characters/Buy");
       }},
      {"an upgrade", shop.UpgradePrice(0),
       [&] {
         Click("Canvas/MainMenu/Shop");
         Click("Canvas/StoreMenu/Card/PowerUpsTab");
         Click("Canvas/StoreMenu/Card/PowerUps/Shield/Up");
       }},
      {"a paid spin", shop.spinPrice,
       [&] {
         game_.SetSetting("CharacterGift", -1);  // no free spin is due
         Click("Canvas/MainMenu/Gift");
         Click("Canvas/GiftShopMenu/Card/Spin");
       }},
  };
  for (const auto& trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    trigger.refuse();
    ASSERT_TRUE(game_.Find("Canvas/BurgerShopMenu")->ActiveSelf()) << "the refusal opened the burger shop";
    EXPECT_EQ(HitAt("Canvas/BurgerShopMenu/Card/Video"), "Canvas/BurgerShopMenu/Card/Video");
    EXPECT_EQ(HitAt("Canvas/BurgerShopMenu/Card/GiftMachine"), "Canvas/BurgerShopMenu/Card/GiftMachine");
    const SceneObject* missing = game_.Find("Canvas/BurgerShopMenu/Card/Short");
    ASSERT_TRUE(missing->ActiveSelf());
    EXPECT_EQ(missing->Get<UiText>()->text, "YOU NEED " + std::to_string(trigger.price - kWallet) + " MORE BURGERS");
    EXPECT_EQ(Wallet(), kWallet) << "nothing is taken";
    Click("Canvas/BurgerShopMenu/Card/Close");
    ASSERT_FALSE(game_.Find("Canvas/BurgerShopMenu")->ActiveSelf());
    for (const char* panel : {"Canvas/StoreMenu/Card/Close", "Canvas/GiftShopMenu/Card/Back"})
      if (game_.Find(panel)->ActiveInHierarchy()) Click(panel);
  }
}

// Its gift machine button leaves the burger shop for the gift machine, which then lies on top.
TEST_F(BurgerShopTest, ItsGiftMachineButtonBringsUpTheGiftMachine) {
  game_.SetSetting("CharacterGift", -1);
  Click("Canvas/MainMenu/Gift");
  Click("Canvas/GiftShopMenu/Card/Spin");
  Click("Canvas/BurgerShopMenu/Card/GiftMachine");
  EXPECT_FALSE(game_.Find("Canvas/BurgerShopMenu")->ActiveSelf());
  EXPECT_EQ(HitAt("Canvas/GiftShopMenu/Card/Back"), "Canvas/GiftShopMenu/Card/Back");
}

TEST_F(BurgerShopVideoTest, ItsVideoPaysTwentyFiveBurgersOnlyWhenWatchedToTheEnd) {
  const auto videoLoaded = [&] {
    for (int wait = 0; wait < 20 && game_.Ask({{"cmd", "ads"}})["rewardedVideo"] != "loaded"; ++wait)
      game_.Advance(0.5);
    return game_.Ask({{"cmd", "ads"}})["rewardedVideo"] == "loaded";
  };
  Click("Canvas/MainMenu/Shop");
  Click("Canvas/StoreMenu/Card/PowerUpsTab");
  Click("Canvas/StoreMenu/Card/PowerUps/Shield/Up");
  ASSERT_TRUE(videoLoaded());
  game_.Ask({{"cmd", "click"}, {"path", "Canvas/BurgerShopMenu/Card/Video"}});
  ASSERT_EQ(game_.Ask({{"cmd", "ads"}})["rewardedVideo"], "showing");
  game_.Ask({{"cmd", "ads.close"}});
  game_.Advance(0.5);
  EXPECT_EQ(Wallet(), kWallet) << "a skipped video pays nothing";
  ASSERT_TRUE(videoLoaded());
  game_.Ask({{"cmd", "click"}, {"path", "Canvas/BurgerShopMenu/Card/Video"}});
  game_.Ask({{"cmd", "ads.finish"}});
  game_.Advance(0.5);
  EXPECT_EQ(Wallet(), kWallet + 25);
}

}  // namespace
}  // namespace fc
