// What the bot presses for what is on top of the screen, from the game's own panel table.
#include <gtest/gtest.h>

#include "game/bot/PanelAnswers.h"

namespace fc {
namespace {

// Feeds lists of on-screen button paths to ChoosePanelAnswer together with the table from
// PanelAnswers(), and checks which row wins, whether it means press, wait or fly, and which path
// it names. One data-driven test covers panels that have a row, with the run's situation deciding
// between buttons where a panel offers several. The other covers a panel without a row: the choice
// then carries a null row, and ClosesAPanel picks out a closing button from its path alone.
TEST(PanelAnswersTest, AnswersWhatIsOnTopAsAPlayerWould) {
  // The number's parity settles the interstitial: 1 presses its Play, 2 its Close. The flags
  // settle the revive offer: the first lets the bot pay burgers, the second lets it take the
  // video, and with both false it waits.
  const Situation odd{1, true, true}, even{2, false, false}, broke{3, false, true};
  const struct {
    const char* what;
    // The order here does not decide the answer: in the free gift case Restart stands first, yet
    // FreeGift is expected.
    std::vector<std::string> onTop;
    Situation situation;
    Answer answer;
    // Left empty where the path is not compared. Wait and Fly rows can name a path too, as the run
    // under way does with Pause.
    std::string path;
  } cases[] = {
      {"the interstitial over the main menu: keep climbing on an odd run",
       {"Canvas/MainMenu/Play", "HouseAds/Interstitial/Close", "HouseAds/Interstitial/Play"}, odd, Answer::Press,
       "HouseAds/Interstitial/Play"},
      {"the same on an even run: its close button",
       {"Canvas/MainMenu/Play", "HouseAds/Interstitial/Close", "HouseAds/Interstitial/Play"}, even, Answer::Press,
       "HouseAds/Interstitial/Close"},
      {"a video plays to its end, never skipped", {"HouseAds/Video/Skip"}, odd, Answer::Wait, ""},
      {"the first rating prompt: later, never a rating",
       {"Canvas/SettingMenu/Card/RateUsFirstTab/RateNow", "Canvas/SettingMenu/Card/RateUsFirstTab/Later",
        "Canvas/SettingMenu/Card/Close"},
       odd, Answer::Press, "Canvas/SettingMenu/Card/RateUsFirstTab/Later"},
      {"the exit prompt: stay, never quit",
       {"Canvas/SettingMenu/Card/ExitTab/Quit", "Canvas/SettingMenu/Card/ExitTab/Stay"}, odd, Answer::Press,
       "Canvas/SettingMenu/Card/ExitTab/Stay"},
      {"the gift machine with a free spin", {"Canvas/GiftShopMenu/Card/FreeSpin", "Canvas/GiftShopMenu/Card/Back"},
       odd, Answer::Press, "Canvas/GiftShopMenu/Card/FreeSpin"},
      {"the gift machine with a paid spin only: back, no spending",
       {"Canvas/GiftShopMenu/Card/Spin", "Canvas/GiftShopMenu/Card/Back"}, odd, Answer::Press,
       "Canvas/GiftShopMenu/Card/Back"},
      {"the revive offer, the price in the wallet",
       {"Canvas/GameOverMenu/ReviveView/BurgerRevive", "Canvas/GameOverMenu/ReviveView/VideoRevive"}, odd,
       Answer::Press, "Canvas/GameOverMenu/ReviveView/BurgerRevive"},
      {"the revive offer, no burgers: the video",
       {"Canvas/GameOverMenu/ReviveView/BurgerRevive", "Canvas/GameOverMenu/ReviveView/VideoRevive"}, broke,
       Answer::Press, "Canvas/GameOverMenu/ReviveView/VideoRevive"},
      {"the revive offer, nothing left: the ring runs out",
       {"Canvas/GameOverMenu/ReviveView/BurgerRevive", "Canvas/GameOverMenu/ReviveView/VideoRevive"}, even,
       Answer::Wait, "Canvas/GameOverMenu/ReviveView/BurgerRevive"},
      {"the game-over card with a free gift, then the restart",
       {"Canvas/GameOverMenu/FinalView/Card/Restart", "Canvas/GameOverMenu/FinalView/WinPrize",
        "Canvas/GameOverMenu/FinalView/FreeGift"},
       odd, Answer::Press, "Canvas/GameOverMenu/FinalView/FreeGift"},
      {"the game-over card, no gift due: the restart, not the paid spin",
       {"Canvas/GameOverMenu/FinalView/Card/Restart", "Canvas/GameOverMenu/FinalView/WinPrize"}, odd,
       Answer::Press, "Canvas/GameOverMenu/FinalView/Card/Restart"},
      {"a run under way", {"Canvas/PlayMenu/Pause", "Canvas/PlayMenu/Shield"}, odd, Answer::Fly,
       "Canvas/PlayMenu/Pause"},
      {"paused: resume", {"Canvas/PauseMenu/Card/Resume", "Canvas/PauseMenu/Card/Restart"}, odd, Answer::Press,
       "Canvas/PauseMenu/Card/Resume"},
  };
  for (const auto& c : cases) {
    const PanelChoice choice = ChoosePanelAnswer(PanelAnswers(), c.onTop, c.situation);
    // Must be fatal, because the next checks read through the row; a miss therefore also ends the
    // remaining cases.
    ASSERT_NE(choice.row, nullptr) << c.what;
    EXPECT_EQ(choice.row->answer, c.answer) << c.what;
    if (!c.path.empty()) {
      EXPECT_EQ(choice.path, c.path) << c.what;
    }
  }
}

TEST(PanelAnswersTest, APanelNotInTheTableIsLeftToItsCloseOrBackButton) {
  const std::vector<std::string> onTop = {"Canvas/Survey/Card/Agree", "Canvas/Survey/Card/Close"};
  EXPECT_EQ(ChoosePanelAnswer(PanelAnswers(), onTop, {}).row, nullptr);
  EXPECT_TRUE(ClosesAPanel("Canvas/Survey/Card/Close"));
  // The button may sit directly under its panel, without a Card level between.
  EXPECT_TRUE(ClosesAPanel("Canvas/Survey/Back"));
  EXPECT_FALSE(ClosesAPanel("Canvas/Survey/Card/Agree"));
  // Beginning with "Close" is not enough to count as a close button.
  EXPECT_FALSE(ClosesAPanel("Closet"));
}

}  // namespace
}  // namespace fc
