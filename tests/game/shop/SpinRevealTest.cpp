// A spin's prize is saved as the spin starts, so that a game closed mid-spin keeps it; nothing
// the player sees tells it before the reel has landed on it: no achievement toast, no wallet,
// no character selected, no caption of the game-over card. Once it has landed, all of them do.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

TEST(SpinRevealTest, NothingTellsThePrizeBeforeTheReelLandsOnIt) {
  const struct {
    const char* prize;
    int owned;  // characters 1..owned are owned before the spin: 2, and the prize is a third
  } cases[] = {{"a character", 2}, {"burgers", 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prize);
    test::WholeGame game;
    game.BootToMainMenu();
    for (int n = 1; n <= c.owned; ++n) game.SetSetting("ch_zo_" + std::to_string(n), 1);
    game.SetSetting("CharacterGift", 0);
    game.SetSetting("currency_burgar", 30);
    game.SetSetting("PlayerSelect", 0);
    const std::string threeOwned = game.engine().GetService<Config>()->GetText("online.achievements.8");
    const GameServices& services = *game.engine().GetService<GameServices>();
    const auto unlocked = [&] {
      for (const AchievementState& a : services.Achievements())
        if (a.info.id == threeOwned) return a.unlocked;
      return false;
    };
    const bool character = c.owned < 29;
    const auto shown = [&](const char* label) { return game.Find(label)->Get<UiText>()->text; };
    const char* wallet = "Canvas/GiftShopMenu/Card/Wallet/Amount";
    game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Gift"}});
    game.Advance(0.6);
    const std::string walletBefore = shown(wallet);
    game.Ask({{"cmd", "click"}, {"path", "Canvas/GiftShopMenu/Card/FreeSpin"}});
    const UiRect& prizePicture = *game.Find("Canvas/GiftShopMenu/Card/Prize")->Get<UiRect>();
    int frames = 0;
    while (frames < 60 * 12) {
      game.Ask({{"cmd", "step"}, {"frames", 1}});
      if (prizePicture.sizeDelta.x > 0) break;  // landed: the prize shows
      ++frames;
      ASSERT_FALSE(character && unlocked()) << "an achievement told the prize " << frames << " frames into the spin";
      ASSERT_EQ(game.Ask({{"cmd", "settings.get"}, {"key", "PlayerSelect"}})["value"], 0)
          << "the prize was selected " << frames << " frames into the spin";
      ASSERT_EQ(shown(wallet), walletBefore) << "the wallet told the prize " << frames << " frames into the spin";
    }
    ASSERT_GT(frames, 60 * 4) << "the reel turned a while";
    ASSERT_LT(frames, 60 * 12) << "the reel landed";
    game.Advance(4);
    if (character) {
      EXPECT_TRUE(unlocked()) << "the third character is told once it shows";
    }
    EXPECT_EQ(game.Ask({{"cmd", "settings.get"}, {"key", "PlayerSelect"}})["value"] != 0, character);
    EXPECT_EQ(shown(wallet) != walletBefore, !character);
  }
}

}  // namespace
}  // namespace fc
