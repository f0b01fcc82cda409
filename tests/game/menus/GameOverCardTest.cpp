// The final game-over card tells the run: beside the floor reached, the best score after it and
// the burgers it picked up (a paid revive spends from the wallet, not from that count). A record
// shows its ribbon with the words on one line inside the band and a sparkle on each side of them.
// The best runs count each run once, at its end, however often it was revived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/Glyphs.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

constexpr const char* kCard = "Canvas/GameOverMenu/FinalView/Card/";

void StartRun(test::WholeGame& game) {
  game.BootToMainMenu();
  game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
  game.Advance(1.2);
}

void PickUp(test::WholeGame& game, const std::string& burger) {
  const Vec3 at = game.Find(burger)->Position();
  game.Ask({{"cmd", "place"}, {"object", "Player"}, {"position", {at.x, at.y, 1}}});
  game.Advance(0.1);
  ASSERT_EQ(game.Find(burger), nullptr) << burger << " was not picked up";
}

// Dies at `score` floors and waits out the countdown.
void DieAt(test::WholeGame& game, int score, bool settle = true) {
  game.Ask({{"cmd", "static.set"}, {"name", "GameManager.Score"}, {"value", score}});
  game.Send("Player", "Die", 2);
  if (settle) game.Advance(7.8);
}

// Starts a run, dies at 30 once a rewarded video is ready, and presses WATCH & REVIVE: what the
// ad service says of its video then.
nlohmann::json DieAndWatchTheReviveVideo(test::WholeGame& game) {
  StartRun(game);
  for (int wait = 0; wait < 20 && game.Ask({{"cmd", "ads"}})["rewardedVideo"] != "loaded"; ++wait) game.Advance(0.5);
  DieAt(game, 30, false);
  game.Advance(1.5);
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/VideoRevive"}});
  return game.Ask({{"cmd", "ads"}})["rewardedVideo"];
}

// What the wallet was given for the burgers of the scene that are gone (2 a burger, 6 a big one).
int BurgersGone(test::WholeGame& game, const std::vector<std::string>& burgers) {
  int worth = 0;
  for (const std::string& path : burgers)
    if (!game.Find(path)) worth += path.find("BurgarBig") != std::string::npos ? 6 : 2;
  return worth;
}

std::string Shown(test::WholeGame& game, const std::string& label) {
  return game.Find(kCard + label)->Get<UiText>()->text;
}

// The rows of the best-runs view that the BEST RUNS button of the final card opens.
std::vector<std::string> BestRunsShown(test::WholeGame& game) {
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/FinalView/Leaderboard"}});
  std::vector<std::string> rows;
  for (int row = 1; row <= 10; ++row) {
    SceneObject* score = game.Find("GameServices/Leaderboard/Card/Face/Row" + std::to_string(row) + "/Score");
    if (score && score->ActiveInHierarchy()) rows.push_back(score->Get<UiText>()->text);
  }
  game.Ask({{"cmd", "click"}, {"path", "GameServices/Leaderboard/Close"}});
  return rows;
}

void PlayAgain(test::WholeGame& game) {
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/FinalView/Card/Restart"}});
  game.Advance(0.6);
  game.Advance(3.0);
  game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
  game.Advance(1.2);
}

TEST(GameOverCardTest, ARevivedRunIsOneRowOfTheBestRunsAtTheScoreItEndedWith) {
  test::WholeGame game;
  game.SetSetting("currency_burgar", 500);
  StartRun(game);
  DieAt(game, 30, false);
  game.Advance(2);
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/BurgerRevive"}});
  game.Advance(1.5);
  DieAt(game, 60);
  EXPECT_EQ(BestRunsShown(game), (std::vector<std::string>{"FLOOR 60"})) << "the death before the revive is no run";
  EXPECT_EQ(BestRunsShown(game), (std::vector<std::string>{"FLOOR 60"})) << "looking again adds nothing";

  PlayAgain(game);
  DieAt(game, 20);
  PlayAgain(game);
  DieAt(game, 75);
  EXPECT_EQ(BestRunsShown(game), (std::vector<std::string>{"FLOOR 75", "FLOOR 60"}))
      << "a run short of the best adds no row; a new best does";
}

TEST(GameOverCardTest, TellsTheBestScoreAfterTheRunAndTheBurgersItPickedUp) {
  const struct {
    int bestBefore, score;
    const char* best;
  } cases[] = {{50, 12, "BEST 50"}, {5, 12, "BEST 12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    test::WholeGame game;
    game.SetSetting("BestScore", c.bestBefore);
    game.SetSetting("currency_burgar", 500);
    StartRun(game);
    std::vector<std::string> burgers;
    for (const char* tag : {"Burgar", "BurgarBig"})
      for (SceneObject* b : game.engine().GetScene().FindAllByTag(tag)) burgers.push_back(b->Path());
    PickUp(game, "StartBlock/Burgar1");
    DieAt(game, c.score, false);
    game.Advance(2);
    game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/BurgerRevive"}});
    game.Advance(1.5);
    PickUp(game, "StartBlock/BurgarBig1");
    DieAt(game, c.score);
    EXPECT_EQ(Shown(game, "FinalScore"), std::to_string(c.score));
    EXPECT_EQ(Shown(game, "FinalBest"), c.best);
    EXPECT_GE(BurgersGone(game, burgers), 8);
    EXPECT_EQ(Shown(game, "FinalBurgers"), "+" + std::to_string(BurgersGone(game, burgers)))
        << "the revive's price is not taken off";
  }
}

TEST(GameOverCardTest, TheRecordRibbonHoldsItsWordsInsideTheBandWithASparkleOnEachSide) {
  test::WholeGame game;
  StartRun(game);
  DieAt(game, 12345);
  PixelRect banner;
  ASSERT_TRUE(game.engine().GetService<UiSystem>()->RectOf(*game.Find("Canvas/NewRecord"), banner));
  // The band of the banner's picture runs from 80 to 520 of its 600.
  const float bandLeft = banner.x + banner.w * 80 / 600, bandRight = banner.x + banner.w * 520 / 600;
  const Pixels drawn = game.Frame();
  auto glyphsOf = [&](const char* path) {
    return test::LocateGlyphs(game, *game.Find(path)->Get<UiText>(), drawn).Bounds();
  };
  const PixelRect words = glyphsOf("Canvas/NewRecord/Text");
  const PixelRect left = glyphsOf("Canvas/NewRecord/NewRecordFX/Left");
  const PixelRect right = glyphsOf("Canvas/NewRecord/NewRecordFX/Right");
  const float fontSize = game.Find("Canvas/NewRecord/Text")->Get<UiText>()->fontSize;

  EXPECT_GT(words.w, fontSize * 4) << "the words show";
  EXPECT_LT(words.h, fontSize * 1.5f) << "on one line";
  EXPECT_GT(left.w, 10);
  EXPECT_GT(right.w, 10);
  const float margin = 12;
  EXPECT_GE(left.x, bandLeft + margin);
  EXPECT_LE(left.x + left.w + margin, words.x) << "the left sparkle stands clear of the words";
  EXPECT_LE(words.x + words.w + margin, right.x) << "the right sparkle stands clear of the words";
  EXPECT_LE(right.x + right.w + margin, bandRight);
  EXPECT_GT(left.y + left.h, words.y);
  EXPECT_LT(left.y, words.y + words.h) << "the sparkles sit level with the words";
}

// Where the button at `path` stands on the canvas now.
nlohmann::json CentreOf(test::WholeGame& game, const std::string& path) {
  const nlohmann::json reply = game.Ask({{"cmd", "buttons"}});
  for (const nlohmann::json& b : reply["buttons"])
    if (b["path"] == path) return b["at"];
  return nullptr;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// PLAY AGAIN: the card slides away before the loading label shows, and the scene reloads as soon
// as it did before.
TEST(GameOverCardTest, TheLoadingLabelNeverShowsOverTheFinalCard) {
  test::WholeGame game;
  StartRun(game);
  DieAt(game, 12);
  UiSystem& ui = *game.engine().GetService<UiSystem>();
  game.Ask({{"cmd", "click"}, {"path", std::string(kCard) + "Restart"}});
  const SceneObject* menu = game.Find("Canvas");
  int loadingFrames = 0, frames = 0;
  while (game.Find("Canvas") == menu && ++frames < 60) {
    game.Ask({{"cmd", "step"}, {"frames", 1}});
    if (game.Find("Canvas") != menu) break;
    SceneObject* loading = game.Find("LoadingCanvas/LoadingText");
    ASSERT_NE(loading, nullptr);
    if (loading->Get<UiText>()->color.a <= 0) continue;
    ++loadingFrames;
    PixelRect label, card;
    ASSERT_TRUE(ui.RectOf(*loading, label));
    if (ui.RectOf(*game.Find(std::string(kCard) + "Restart"), card)) {
      EXPECT_FALSE(Overlap(label, card)) << "LOADING over PLAY AGAIN at frame " << frames;
    }
  }
  EXPECT_GT(loadingFrames, 0);
  EXPECT_LE(frames, 31) << "the reload waits no longer than it did";
}

TEST(GameOverCardTest, ACardSlidingInOrOutTakesNoPressOnItsReviveButtons) {
  test::WholeGame game;
  game.SetSetting("currency_burgar", 500);
  StartRun(game);
  const std::string revives[] = {"Canvas/GameOverMenu/ReviveView/BurgerRevive",
                                 "Canvas/GameOverMenu/ReviveView/VideoRevive"};
  // Each frame of a slide, a tap where a revive button is at that moment presses nothing.
  auto tapsOnTheMovingButtonsPressNothing = [&](const char* slide) {
    for (int frame = 0; frame < 30; ++frame) {
      for (const std::string& path : revives) {
        const nlohmann::json at = CentreOf(game, path);
        if (at.is_null()) continue;
        const nlohmann::json hit = game.Ask({{"cmd", "hit"}, {"at", at}})["path"];
        EXPECT_FALSE(hit == path) << slide << ", frame " << frame << ": " << path << " took the tap";
      }
      game.Ask({{"cmd", "step"}, {"frames", 1}});
    }
  };
  DieAt(game, 30, false);
  game.Advance(0.5);
  tapsOnTheMovingButtonsPressNothing("sliding in");
  game.Advance(0.1);
  EXPECT_EQ(game.Ask({{"cmd", "hit"}, {"at", CentreOf(game, revives[0])}})["path"], revives[0])
      << "the card at rest takes presses";

  game.Ask({{"cmd", "click"}, {"path", revives[0]}});
  game.Ask({{"cmd", "step"}, {"frames", 1}});
  tapsOnTheMovingButtonsPressNothing("sliding out after a revive");
}

TEST(GameOverCardTest, TheReviveCountdownWaitsWhileTheVideoThatRevivesPlays) {
  test::WholeGame game(1, {{"ads.mode", "normal"}});
  ASSERT_EQ(DieAndWatchTheReviveVideo(game), "showing");
  const SceneObject* finalView = game.Find("Canvas/GameOverMenu/FinalView");
  // The video lasts five seconds; the countdown alone would run out before it ends.
  bool finalShown = false;
  for (int quarter = 0; quarter < 32; ++quarter) {
    game.Advance(0.25);
    finalShown = finalShown || finalView->ActiveInHierarchy();
  }
  EXPECT_FALSE(finalShown) << "the final card came up behind the video";
  EXPECT_FALSE(game.Ask({{"cmd", "static"}, {"name", "MyPlayer.isDead"}})["value"].get<bool>()) << "revived";
}

// The window goes away while "REVIVE?" counts down: the countdown waits for the player, as a
// run pauses, and the revive is still there when they come back.
TEST(GameOverCardTest, TheReviveCountdownWaitsWhileTheWindowIsAway) {
  test::WholeGame game;
  StartRun(game);
  game.SetSetting("currency_burgar", 20);
  DieAt(game, 30, false);
  game.Advance(2);
  const float filled = game.Find("Canvas/GameOverMenu/ReviveView/ReviveCircle")->Get<UiImage>()->fillAmount;
  game.Ask({{"cmd", "focus"}, {"focused", false}});
  game.Advance(8);
  EXPECT_FALSE(game.Find("Canvas/GameOverMenu/FinalView")->ActiveInHierarchy()) << "the revive was lost";
  EXPECT_EQ(game.Find("Canvas/GameOverMenu/ReviveView/ReviveCircle")->Get<UiImage>()->fillAmount, filled);
  game.Ask({{"cmd", "focus"}, {"focused", true}});
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/BurgerRevive"}});
  game.Advance(1.5);
  EXPECT_FALSE(game.Ask({{"cmd", "static"}, {"name", "MyPlayer.isDead"}})["value"].get<bool>()) << "revived";
}

// A video revive counts toward the run's limit only once the video is watched to the end: one
// skipped, however often, leaves the count as it was.
TEST(GameOverCardTest, OnlyACompletedVideoCountsAsAVideoRevive) {
  test::WholeGame game(1, {{"ads.mode", "normal"}});
  StartRun(game);
  const auto videoLoaded = [&] {
    for (int wait = 0; wait < 20 && game.Ask({{"cmd", "ads"}})["rewardedVideo"] != "loaded"; ++wait) game.Advance(0.5);
    return game.Ask({{"cmd", "ads"}})["rewardedVideo"] == "loaded";
  };
  const auto videoRevives = [&] { return game.Ask({{"cmd", "static"}, {"name", "GameManager.ReviveVideo"}})["value"]; };
  ASSERT_TRUE(videoLoaded());
  DieAt(game, 30, false);
  game.Advance(1.5);
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/VideoRevive"}});
  game.Ask({{"cmd", "ads.close"}});
  EXPECT_EQ(videoRevives(), 0) << "a skipped video used up a video revive";
  ASSERT_TRUE(videoLoaded());
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/ReviveView/VideoRevive"}});
  game.Ask({{"cmd", "ads.finish"}});
  game.Advance(1.5);
  EXPECT_EQ(videoRevives(), 1);
  EXPECT_FALSE(game.Ask({{"cmd", "static"}, {"name", "MyPlayer.isDead"}})["value"].get<bool>()) << "revived";
}

// A gift spin from the final card changes the wallet; the card's paid-spin caption follows it
// instead of telling burgers still to go that the player now holds.
TEST(GameOverCardTest, ThePaidSpinCaptionFollowsTheWalletAfterASpinFromTheCard) {
  test::WholeGame game;
  StartRun(game);
  for (int n = 1; n <= 29; ++n) game.SetSetting("ch_zo_" + std::to_string(n), 1);  // the spin gives burgers
  game.SetSetting("CharacterGift", 0);
  game.SetSetting("currency_burgar", 99);
  DieAt(game, 30);
  const std::string caption = "Canvas/GameOverMenu/FinalView/WinPrize/Caption";
  EXPECT_EQ(game.Find(caption)->Get<UiText>()->text, "1 BURGER \nTO GO");
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/FinalView/FreeGift"}});
  game.Ask({{"cmd", "click"}, {"path", "Canvas/GiftShopMenu/Card/FreeSpin"}});
  game.Advance(10);
  ASSERT_GE(game.Ask({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"].get<int>(), 199);
  const SceneObject* paidSpin = game.Find("Canvas/GameOverMenu/FinalView/WinPrize");
  ASSERT_TRUE(paidSpin->ActiveInHierarchy()) << "the free gift is taken: the paid spin is offered";
  EXPECT_EQ(game.Find(caption)->Get<UiText>()->text, "WIN A PRIZE");
  EXPECT_TRUE(paidSpin->Get<UiButton>()->interactable);
}

// A run whose final card is up when the game closes is one of the best runs at once, not only
// once the next run ends.
TEST(GameOverCardTest, ARunOverWhenTheGameClosesIsAmongTheBestRuns) {
  test::WholeGame game;
  StartRun(game);
  DieAt(game, 30);
  game.engine().Shutdown();
  const GameServices& services = *game.engine().GetService<GameServices>();
  const std::string board = game.engine().GetService<Config>()->GetText("online.leaderboard.ios");
  ASSERT_EQ(services.Leaderboard(board).size(), 1u);
  EXPECT_EQ(services.Leaderboard(board).front().score, 30);
}

// BEST RUNS looked at while the video that revives plays: the run goes on after it, and is still
// one row of the best runs, at the floor it ended on.
TEST(GameOverCardTest, BestRunsLookedAtDuringAReviveVideoKeepTheRunOneRow) {
  test::WholeGame game(1, {{"ads.mode", "normal"}});
  ASSERT_EQ(DieAndWatchTheReviveVideo(game), "showing");
  game.Send("GameManager", "ShowLeaderboard");
  game.Ask({{"cmd", "click"}, {"path", "GameServices/Leaderboard/Close"}});
  game.Ask({{"cmd", "ads.finish"}});
  game.Advance(1.5);
  ASSERT_FALSE(game.Ask({{"cmd", "static"}, {"name", "MyPlayer.isDead"}})["value"].get<bool>()) << "revived";
  DieAt(game, 40);
  EXPECT_EQ(BestRunsShown(game), std::vector<std::string>{"FLOOR 40"});
}

}  // namespace
}  // namespace fc
