// The run controller's buttons (play, revive, turbo, rate) and the game-over panel's timeline:
// the saved scores, the revive ring, and what its buttons offer.
#include <gtest/gtest.h>

#include <limits>

#include "game/core/RunTuning.h"
#include "game/core/SettingsKeys.h"
#include "game/menus/MenuManager.h"
#include "platform/services/Config.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// The character, counting the sequences the controller starts on it.
class CountingPlayer final : public MyPlayer {
 public:
  FC_COMPONENT(CountingPlayer)
  Sequence GameStart() override {
    // Neither override is a coroutine itself, so the count goes up at the call, before a step of
    // the returned sequence runs. Handing back the base class's sequence keeps the real behaviour.
    ++starts;
    return MyPlayer::GameStart();
  }
  Sequence Revive() override {
    ++revives;
    return MyPlayer::Revive();
  }
  int starts = 0;
  int revives = 0;
};

// Drives the controller with a player but no menu panels: the tests call its button handlers
// directly and read back the saved settings, the static run state and the player's counts.
class GameManagerTest : public GameFixture {
 protected:
  // Binds controller and player to each other before the first frame. Services the controller
  // reads, such as RunTuning or Config, have to be added before this call, and static values a
  // test wants to choose are set after it.
  void MakeController() {
    SceneObject& c = Create("GameManager");
    controller_ = &c.Add<GameManager>();
    controller_->iOSRateURL = "https://apps.example.com/flap-climb";
    controller_->AndroidRateURL = "https://play.example.com/flap-climb";
    SceneObject& p = Create("Player", {}, MyPlayer::kNormalLayer);
    player_ = &p.Add<CountingPlayer>();
    player_->GameManager.Bind(&c);
    controller_->Player.Bind(&p);
    Frames(1);
  }
  int Saved(std::string_view key) { return Store().GetInt(key); }

  GameManager* controller_ = nullptr;
  CountingPlayer* player_ = nullptr;
};

// The stage is the score divided by fifty, rounded down and held at six: 299 gives 5, 349 gives 6,
// and 5000 gives 6 rather than 100.
TEST_F(GameManagerTest, StageIsTheScoreInFiftiesUpToSix) {
  MakeController();
  const struct {
    int score, stage;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {299, 5}, {300, 6}, {349, 6}, {5000, 6}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.score);
    GameManager::Score = c.score;
    // The stage is worked out from the score as a frame runs, not when the score is written.
    Frames(1);
    EXPECT_EQ(GameManager::Stage, c.stage);
  }
}

TEST_F(GameManagerTest, APlayPressIsIgnoredForOnePointSixSeconds) {
  MakeController();
  controller_->GameStart();
  EXPECT_EQ(Saved("GamePlayed"), 1);
  EXPECT_EQ(player_->starts, 1);

  // The waits add up, 1.0 and then 0.5. A refused press does not start the wait again: the press
  // at 1.65 s counts although one was refused at 1.5 s.
  for (float wait : {1.0f, 0.5f}) {  // pressed again at 1.0 s and at 1.5 s
    Seconds(wait);
    controller_->GameStart();
    EXPECT_EQ(Saved("GamePlayed"), 1) << "pressed again at " << Clock();
    EXPECT_EQ(player_->starts, 1);
  }
  Seconds(0.15f);  // 1.65 s
  controller_->GameStart();
  EXPECT_EQ(Saved("GamePlayed"), 2);
  EXPECT_EQ(player_->starts, 2);
}

// A sale takes the price and doubles it: 10000 - 2560 leaves 7440 and the next price is 5120. A
// refusal, for want of burgers or because the price is past the limit, changes neither wallet nor
// price.
TEST_F(GameManagerTest, ReviveCostsTheCurrentPriceAndDoublesIt) {
  const struct {
    int wallet, price;
    bool revives;
    int walletAfter, priceAfter;
  } cases[] = {
      {19, 20, false, 19, 20},
      {20, 20, true, 0, 40},
      {10000, 2560, true, 7440, 5120},
      {10000, 5120, false, 10000, 5120},  // the price is past what the panel offers
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wallet << " burgers, price " << c.price);
    // Each case gets a new engine and a new player, so the revive count starts at zero again.
    Boot();
    MakeController();
    Store().SetInt(keys::kWallet, c.wallet);
    // Set after MakeController(), which leaves the tuning's first price here and would overwrite
    // the case's own.
    GameManager::ReviveNumber = c.price;
    MyPlayer::isDead = true;
    GameManager::InGameOver = true;
    controller_->Revive();
    EXPECT_EQ(Saved(keys::kWallet), c.walletAfter);
    EXPECT_EQ(GameManager::ReviveNumber, c.priceAfter);
    EXPECT_EQ(player_->revives, c.revives ? 1 : 0);
    // The character gets up as the revive sequence runs, not at the press, so isDead is read only
    // after this wait.
    Seconds(1.2f);
    EXPECT_EQ(MyPlayer::isDead, !c.revives);
  }
}

TEST_F(GameManagerTest, RevivePricesAndTheVideoRewardFollowTheRunTuning) {
  RunTuning tuning;
  tuning.firstRevivePrice = 30;
  tuning.revivePriceFactor = 3;
  tuning.revivePriceLimit = 100;
  tuning.videoBurgers = 40;
  // Has to be in place before MakeController(), since the controller takes its first price from it
  // there.
  engine_->AddService(std::make_unique<RunTuning>(tuning));
  Store().SetInt(keys::kWallet, 1000);
  MakeController();
  EXPECT_EQ(GameManager::ReviveNumber, 30);
  // Two sales lead from 30 to 90 and from 90 to 270. The third press, at 270, is refused because
  // the limit is 100, though the wallet still holds 880.
  for (const int price : {30, 90, 270}) {
    SCOPED_TRACE(price);
    EXPECT_EQ(GameManager::ReviveNumber, price);
    const int before = Saved(keys::kWallet);
    GameManager::InGameOver = true;  // a death each time
    controller_->Revive();
    EXPECT_EQ(Saved(keys::kWallet), price < 100 ? before - price : before) << "none sold at the limit or above";
  }
  controller_->VideoBurgar();
  // The two sales and the video's reward: 1000 - 30 - 90 + 40 = 920.
  EXPECT_EQ(Saved(keys::kWallet), 1000 - 30 - 90 + 40);
}

// Signed overflow is undefined in C++, so the sums have to stop at the ends of the int range
// instead of passing them.
TEST_F(GameManagerTest, RunsPlayedAndTheWalletNeverWrap) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  MakeController();
  Store().SetInt("GamePlayed", kMax);
  controller_->GameStart();
  EXPECT_EQ(Saved("GamePlayed"), kMax);

  // Only ten burgers of room are left, fewer than a video pays, so the wallet stops at the
  // maximum.
  Store().SetInt(keys::kWallet, kMax - 10);
  controller_->VideoBurgar();
  EXPECT_EQ(Saved(keys::kWallet), kMax);
  GameDataManager data(*engine_);
  // One above the minimum, so taking 20 would go 19 past it.
  Store().SetInt(keys::kWallet, kMin + 1);
  data.TakeBurgar(20);
  EXPECT_EQ(data.GetBurgar(), kMin) << "a damaged store's wallet does not wrap the other way either";
}

// A press with stock uses up one turbo and moves the player to the powered layer; with none, the
// layer, the turbo state and the stock stay as they were.
TEST_F(GameManagerTest, TurboNeedsOneInStock) {
  const struct {
    int stock;
    int layer, stockAfter;
  } cases[] = {{0, MyPlayer::kNormalLayer, 0}, {1, MyPlayer::kPoweredLayer, 0}, {3, MyPlayer::kPoweredLayer, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stock);
    Boot();
    MakeController();
    Store().SetInt("TurboNumber", c.stock);
    controller_->SetTurbo();
    EXPECT_EQ(player_->Object().Layer(), c.layer);
    EXPECT_EQ(player_->IsTurbo(), c.stock > 0);
    EXPECT_EQ(Saved("TurboNumber"), c.stockAfter);
  }
}

// Only type 0 opens a page. Android has its own address, while desktop shares the one for iOS.
TEST_F(GameManagerTest, TheRateButtonOpensTheStoreOfThePlatform) {
  const struct {
    int type;
    Platform platform;
    const char* opened;  // null: nothing
  } cases[] = {
      {1, Platform::Desktop, nullptr},
      {1, Platform::Android, nullptr},
      {0, Platform::Desktop, "https://apps.example.com/flap-climb"},
      {0, Platform::Ios, "https://apps.example.com/flap-climb"},
      {0, Platform::Android, "https://play.example.com/flap-climb"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " on " << PlatformName(c.platform));
    Boot();
    System& system = InstallSystem(c.platform);
    MakeController();
    controller_->OpenURL(c.type);
    Frames(1);
    if (c.opened)
      EXPECT_EQ(system.OpenedLinks(), std::vector<std::string>{c.opened});
    else
      EXPECT_TRUE(system.OpenedLinks().empty());
  }
}

// The deployment's configuration names the rating pages; what a scene holds gives way to it.
TEST_F(GameManagerTest, TheRatingPagesComeFromTheConfiguration) {
  for (const auto& [platform, opened] : {std::pair{Platform::Android, "https://rate.example/android"},
                                         {Platform::Desktop, "https://rate.example/other"},
                                         {Platform::Ios, "https://rate.example/other"}}) {
    SCOPED_TRACE(PlatformName(platform));
    Boot();
    // MakeController() still writes the scene's own addresses into the controller, so the links
    // expected below can only have come from this document.
    engine_->AddService(std::make_unique<Config>())
        .LoadDocument("online", {{"ratePageAndroid", "https://rate.example/android"},
                                 {"ratePageOther", "https://rate.example/other"}});
    System& system = InstallSystem(platform);
    MakeController();
    controller_->OpenURL(0);
    EXPECT_EQ(system.OpenedLinks(), std::vector<std::string>{opened});
  }
}

// Drives the controller with the real panels and reads what they show: the ring's fill, the
// animator's state, the labels and which buttons can be pressed. No player is bound here, so a
// revive is seen through the wallet, the price, the flags and the panel.
class GameMenuTest : public GameFixture {
 protected:
  // The panels of templates/menu.json and the controller that drives them.
  void MakeMenu() {
    InstallAnimation();
    SceneObject* root = GetScene().Clone("templates/menu.json", {});
    ASSERT_NE(root, nullptr);
    menu_ = root->Get<MenuManager>();
    SceneObject& c = Create("GameManager");
    controller_ = &c.Add<GameManager>();
    controller_->MenuManager.Bind(root);
    Frames(1);
  }
  // The path is taken from the menu's root and must name an object in the template, as the result
  // is dereferenced at once.
  SceneObject& Panel(const std::string& path) { return *GetScene().FindByPath("Menu/" + path); }
  float Ring() { return Panel("GameOver/ReviveCircle").Get<UiImage>()->fillAmount; }
  const std::string& State() { return Panel("GameOver").Get<Animator>()->CurrentState(); }
  UiButton& Button(const std::string& name) { return *Panel("GameOver/" + name).Get<UiButton>(); }
  const std::string& Label(const std::string& path) { return Panel("GameOver/" + path).Get<UiText>()->text; }
  int Saved(std::string_view key) { return Store().GetInt(key); }

  // Shows the game-over panel; Until() then counts time from this call.
  void GameOver() {
    controller_->GameOver();
    framesSince_ = 0;
  }
  // Takes a moment since GameOver(), not a further wait: Until(3) followed by Until(6.5) runs 3.5
  // s more. Counting whole frames keeps rounding from piling up over several calls. Frames run
  // through Frames() or Seconds() are not counted, so a test that uses them calls GameOver() again
  // before its next Until().
  void Until(float seconds) {
    const int target = FramesIn(seconds);
    for (; framesSince_ < target; ++framesSince_) Frames(1);
  }

  MenuManager* menu_ = nullptr;
  GameManager* controller_ = nullptr;
  int framesSince_ = 0;
};

// Each moment is bracketed by a check just before and just after it: the slide in at 0.5 s, the
// save at 1.5 s, and the full ring at about 6.26 s, since 1 / 0.21 is 4.76 s after the save.
TEST_F(GameMenuTest, GameOverSavesAtOneAndAHalfSecondsThenTheRingFillsForFourPointSevenSix) {
  MakeMenu();
  GameManager::Score = 12;
  Store().SetInt("LastScore", 3);
  Store().SetInt("BestScore", 10);
  GameOver();
  EXPECT_TRUE(Panel("GameOver").ActiveInHierarchy());
  EXPECT_EQ(Label("FinalScore"), "12");

  Until(0.45f);
  EXPECT_NE(State(), "Come");
  Until(0.55f);
  EXPECT_EQ(State(), "Come");
  Until(1.45f);
  EXPECT_EQ(Saved("LastScore"), 3);
  EXPECT_EQ(Ring(), 0);
  Until(1.55f);
  EXPECT_EQ(Saved("LastScore"), 12);
  EXPECT_EQ(Saved("BestScore"), 12);

  Until(1.5f + 2);
  EXPECT_NEAR(Ring(), 0.21f * 2, 0.01f) << "0.21 of the ring a second";
  // 4.7 s of filling gives 0.987 of the ring, and 4.8 s would give 1.008, so the ring fills up
  // between these two checks.
  Until(1.5f + 4.7f);
  EXPECT_LT(Ring(), 1);
  EXPECT_EQ(State(), "Come");
  Until(1.5f + 4.8f);
  EXPECT_GE(Ring(), 1);
  Until(6.5f);
  EXPECT_EQ(State(), "Come2") << "the panel moves on once the ring is full";
}

TEST_F(GameMenuTest, TheBestScoreIsSavedOnlyWhenBeaten) {
  const struct {
    int score, best, bestAfter;
  } cases[] = {{7, 10, 10}, {10, 10, 10}, {11, 10, 11}, {0, 0, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "score " << c.score << ", best " << c.best);
    Boot();
    MakeMenu();
    GameManager::Score = c.score;
    // None of the cases scores 99, so this value giving way shows that the save took place, even
    // for a score of 0.
    Store().SetInt("LastScore", 99);
    Store().SetInt("BestScore", c.best);
    GameOver();
    Until(1.45f);
    EXPECT_EQ(Saved("LastScore"), 99);
    Until(1.55f);
    EXPECT_EQ(Saved("LastScore"), c.score);
    EXPECT_EQ(Saved("BestScore"), c.bestAfter);
  }
}

TEST_F(GameMenuTest, ARevivePressedDuringTheCountdownStopsAndClearsTheRing) {
  MakeMenu();
  Store().SetInt(keys::kWallet, 20);
  GameOver();
  Until(3);
  // The ring has filled for 1.5 s by now, to about 0.315.
  const float before = Ring();
  ASSERT_GT(before, 0.3f);

  controller_->Revive();
  ASSERT_EQ(Saved(keys::kWallet), 0);
  // The frame in which the countdown stops may still add its share; the small extra allows for
  // float rounding.
  const float oneStep = 0.21f * kDt + 1e-6f;
  Frames(1);
  EXPECT_LE(Ring(), before + oneStep) << "stopped within one frame";
  const float stopped = Ring();
  Seconds(0.05f);
  EXPECT_LE(Ring(), stopped) << "and not filling any more";
  Seconds(0.06f);
  EXPECT_EQ(Ring(), 0) << "0.1 s after the revive";
  // Long enough to pass the moment the first countdown would have filled the ring, about 6.26 s
  // after the game over.
  Seconds(5);
  EXPECT_EQ(Ring(), 0);
  EXPECT_EQ(State(), "Out") << "the cancelled countdown never moves the panel on";

  // The next death counts down afresh.
  GameOver();
  // Counted from the second game over: 1.5 s of filling gives 0.315 again, which a leftover fill
  // or a second countdown still running would exceed.
  Until(3);
  EXPECT_NEAR(Ring(), 0.21f * 1.5f, 0.01f);
  Until(6.5f);
  EXPECT_EQ(State(), "Come2");
}

TEST_F(GameMenuTest, ASecondRevivePressWhileThePanelLeavesCostsNothing) {
  MakeMenu();
  // Enough for a second revive as well, 20 and then 40, so the later presses are not refused for
  // want of burgers.
  Store().SetInt(keys::kWallet, 100);
  GameOver();
  Until(3);
  controller_->Revive();
  ASSERT_EQ(Saved(keys::kWallet), 80);
  for (float later : {0.0f, 0.3f}) {
    Seconds(later);
    controller_->Revive();
    EXPECT_EQ(Saved(keys::kWallet), 80) << "pressed again " << later << " s later";
    EXPECT_EQ(GameManager::ReviveNumber, 40);
  }
}

// A house video runs on unscaled time while the countdown goes on, so it may end at any moment.
TEST_F(GameMenuTest, AVideoReviveEndingAfterTheCountdownLeavesLaterGameOversWhole) {
  MakeMenu();
  // Set by hand, as this fixture has no player that could die.
  MyPlayer::isDead = true;
  GameOver();
  // Past the full ring at about 6.26 s, so the countdown is over when the video's revive arrives.
  Until(6.5f);
  ASSERT_EQ(State(), "Come2");
  controller_->VideoRevive();
  EXPECT_FALSE(GameManager::InGameOver) << "a character still down at the final view is revived";
  Seconds(1.2f);
  EXPECT_FALSE(Panel("GameOver").ActiveSelf());

  // The revive before has already cleared InGameOver, so this one finds no game over to end and
  // the panel stays out.
  controller_->VideoRevive();
  EXPECT_EQ(State(), "Out") << "a video that ends when nobody is down grants nothing";

  GameOver();
  Until(3);
  EXPECT_NEAR(Ring(), 0.21f * 1.5f, 0.01f) << "the next death counts down";
  Until(6.5f);
  EXPECT_EQ(State(), "Come2") << "and reaches the final view with its restart button";
}

// Burger revives are offered at 2560 but not at 5120, video revives after 6 but not after 7. The
// burger button does not look at the wallet: the first case offers it at 20 with nothing to pay.
// The prize needs 100 burgers, and its label counts down to them: with 99 held, 1 is to go.
TEST_F(GameMenuTest, TheGameOverButtonsOfferWhatThePlayerCanAfford) {
  const struct {
    int price, videos, wallet;
    bool burgerRevive;
    const char* priceLabel;
    bool videoRevive, prize;
    const char* prizeLabel;
  } cases[] = {
      {20, 0, 0, true, "20", true, false, "100 BURGER \nTO GO"},
      {2560, 6, 99, true, "2560", true, false, "1 BURGER \nTO GO"},
      {5120, 7, 100, false, "", false, true, "WIN A PRIZE"},
      {5120, 9, 250, false, "", false, true, "WIN A PRIZE"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "price " << c.price << ", videos " << c.videos << ", wallet " << c.wallet);
    Boot();
    MakeMenu();
    // Price and video count go in between MakeMenu(), whose first frame sets up the controller,
    // and GameOver(), which fills in the buttons and labels at once: the checks below run no frame
    // first.
    GameManager::ReviveNumber = c.price;
    GameManager::ReviveVideo = c.videos;
    Store().SetInt(keys::kWallet, c.wallet);
    GameOver();
    EXPECT_EQ(Button("BurgerRevive").interactable, c.burgerRevive);
    EXPECT_EQ(Label("BurgerRevive/Price"), c.priceLabel);
    EXPECT_EQ(Button("VideoRevive").interactable, c.videoRevive);
    EXPECT_EQ(Button("WinPrize").interactable, c.prize);
    EXPECT_EQ(Label("WinPrize/Label"), c.prizeLabel);
  }
}

}  // namespace
}  // namespace fc::gametest
