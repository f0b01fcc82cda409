// The whole game through the automation protocol: boot, play, climb, die, revive, game over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;
using test::GameProcess;

// Starts a separate headless game process for each test and drives it over JSON requests, so a
// check sees only what the protocol reports. The fixture gives the game a fixed seed and an empty
// data folder of its own, then advances it past the boot scene before the test body runs. Game
// time moves only through step and advance requests, so tests count exact frames and place their
// checks just before and just after a moment. Most helpers go through Ok, which fails the test
// when a request is refused.
constexpr const char* kPlay = "Canvas/MainMenu/Play";

class GameFlowTest : public ::testing::Test {
 protected:
  // The process id and test name keep the folders of different tests apart, so counters such as
  // GamePlayed and the wallet start from an empty store.
  GameFlowTest()
      : dataDir_(std::filesystem::temp_directory_path() /
                 ("flapclimb-flow-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        game_({"--headless", "--automation", "--seed", "7", "--data-dir", dataDir_.string(), "--config",
               "ads.mode=instant"}) {}
  ~GameFlowTest() override { std::filesystem::remove_all(dataDir_); }

  void SetUp() override {
    // The boot scene shows the loading overlay for two seconds, then loads the game.
    Ok({{"cmd", "advance"}, {"seconds", 2.1}});
    // A fatal failure in SetUp keeps the test body from running, so no test plays on from the
    // wrong scene.
    ASSERT_EQ(Ok({{"cmd", "scene"}})["index"], 1);
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a refused
  // request the test therefore goes on, and a missing member reads as null, on which get<int>()
  // throws.
  json Ok(const json& request) {
    json reply = game_.Send(request);
    EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
    return reply;
  }
  json Static(const char* name) { return Ok({{"cmd", "static"}, {"name", name}})["value"]; }
  int Setting(const char* key) { return Ok({{"cmd", "settings.get"}, {"key", key}})["value"].get<int>(); }
  void SetSetting(const char* key, int value) { Ok({{"cmd", "settings.set"}, {"key", key}, {"value", value}}); }
  void Step(int frames) { Ok({{"cmd", "step"}, {"frames", frames}}); }
  void Advance(double seconds) { Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  // A request can succeed without the button taking the press. Ok checks the first, the returned
  // flag tells the second.
  bool Click(const std::string& path) { return Ok({{"cmd", "click"}, {"path", path}})["pressed"].get<bool>(); }
  json Player() { return Ok({{"cmd", "find"}, {"tag", "Player"}})["objects"][0]; }
  void Place(const std::string& object, float x, float y) {
    Ok({{"cmd", "place"}, {"object", object}, {"position", json::array({x, y, 1})}});
  }
  // Takes a bare object name, unlike Click and Field, which tests call with full canvas paths. It
  // relies on find leaving out inactive objects.
  bool IsActive(const std::string& name) { return !Ok({{"cmd", "find"}, {"name", name}})["objects"].empty(); }
  json Field(const std::string& object, const char* component, const char* field) {
    return Ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", field}})["value"];
  }
  // Both key events are sent before the single frame that lets the game act on them.
  void BackKey() {
    Ok({{"cmd", "key"}, {"key", "escape"}, {"state", "down"}});
    Ok({{"cmd", "key"}, {"key", "escape"}, {"state", "up"}});
    Step(1);
  }
  // The death must show without a step in between. The ASSERT leaves only this helper, so a
  // failure here does not stop the calling test.
  void Die() {
    Ok({{"cmd", "send"}, {"object", "Player"}, {"message", "Die"}, {"arg", 2}});
    ASSERT_EQ(Static("MyPlayer.isDead"), true);
  }

  // Must stay declared before game_: members are initialised in declaration order, and the game's
  // arguments use this path.
  std::filesystem::path dataDir_;
  GameProcess game_;
};

TEST_F(GameFlowTest, PlayPressStartsOneRunAndGoesLiveAfterAFifthOfASecond) {
  ASSERT_TRUE(Click(kPlay));
  // At 60 frames a second a fifth of a second is 12 frames: after 11 the run is not live yet,
  // after one more it is.
  Step(11);
  EXPECT_EQ(Static("GameManager.Enable"), false);
  Step(1);
  EXPECT_EQ(Static("GameManager.Enable"), true);
  Advance(0.3);
  EXPECT_FALSE(Click(kPlay)) << "the main menu takes no press while it slides away";
  // Brings the run to 2.0 s after the first press (0.2 + 0.3 + 1.5), late enough for a run wrongly
  // started by the second press to show in the count.
  Advance(1.5);
  EXPECT_EQ(Setting("GamePlayed"), 1) << "a second press within 1.6 s starts nothing";
}

TEST_F(GameFlowTest, TapsInTheFirstSevenTenthsNeitherFlapNorCount) {
  ASSERT_TRUE(Click(kPlay));
  // The taps fall at frames 0, 6, 12, 18, 24 and 30, the last at 0.5 s. The loop ends at 0.6 s and
  // the next advance reaches 1.0 s, past the seven tenths.
  for (int i = 0; i < 6; ++i) {
    Ok({{"cmd", "tap"}});
    Step(6);
  }
  EXPECT_EQ(Setting("Tap"), 0);
  Advance(0.4);
  Ok({{"cmd", "tap"}});
  Step(2);
  EXPECT_EQ(Setting("Tap"), 1);
  const json body = Ok({{"cmd", "body"}, {"object", "Player"}});
  EXPECT_GT(body["velocity"][1].get<float>(), 6.0f) << "the tap flapped: " << body;
}

TEST_F(GameFlowTest, ScoreFollowsTheHeightAndStageFollowsTheScore) {
  // Read before the run starts, since the heights placed below are relative to where the player
  // stands at launch.
  const float launch = Player()["position"][1].get<float>();
  ASSERT_TRUE(Click(kPlay));
  Advance(0.8);
  Place("Player", 0, launch + 13.4f);
  Step(1);
  EXPECT_EQ(Static("GameManager.Score"), 1);
  Place("Player", 0, launch + 4);
  Step(1);
  EXPECT_EQ(Static("GameManager.Score"), 1) << "the score never falls";
  // The pairs sit on both sides of a step: 49 gives stage 0 and 50 gives 1, 299 gives 5 and 300
  // gives 6. The 1000 shows that stage 6 is the last.
  for (auto [score, stage] : {std::pair{49, 0}, {50, 1}, {299, 5}, {300, 6}, {1000, 6}}) {
    Ok({{"cmd", "static.set"}, {"name", "GameManager.Score"}, {"value", score}});
    Step(1);
    EXPECT_EQ(Static("GameManager.Stage"), stage) << "score " << score;
  }
}

// A shield or turbo pickup in the shaft takes a unit of the stock as a button press does; the play
// menu shows what is left either way, or a player taps an icon that says 1 and gets nothing.
TEST_F(GameFlowTest, ThePlayMenuShowsTheStockLeftAfterAButtonOrAPickupUsesIt) {
  SetSetting("ShieldNumber", 1);
  SetSetting("TurboNumber", 1);
  ASSERT_TRUE(Click(kPlay));
  Advance(2);
  auto count = [&](const char* label) { return Field(label, "UiText", "text").get<std::string>(); };
  ASSERT_EQ(count("Canvas/PlayMenu/ShieldCount"), "1");
  ASSERT_EQ(count("Canvas/PlayMenu/TurboCount"), "1");

  ASSERT_TRUE(Click("Canvas/PlayMenu/Turbo"));
  Step(1);
  EXPECT_EQ(count("Canvas/PlayMenu/TurboCount"), "0");
  Advance(3.8);  // the turbo and its clearing are over
  ASSERT_EQ(Static("MyPlayer.isDead"), false);
  // Sent straight to the player, with no button involved, so the stock must fall and the label
  // follow on this path too.
  Ok({{"cmd", "send"}, {"object", "Player"}, {"message", "ShieldStart"}});  // what a shield pickup sends
  Step(1);
  EXPECT_EQ(Setting("ShieldNumber"), 0);
  EXPECT_EQ(count("Canvas/PlayMenu/ShieldCount"), "0");
  EXPECT_EQ(count("Canvas/PlayMenu/TurboCount"), "0");
}

TEST_F(GameFlowTest, BurgerReviveIsPaidOnlyWhenTheWalletHoldsThePrice) {
  ASSERT_TRUE(Click(kPlay));
  Advance(1);
  Die();
  // One below the price of 20: the refused revive must leave both the wallet and the price as they
  // were.
  SetSetting("currency_burgar", 19);
  Ok({{"cmd", "send"}, {"object", "GameManager"}, {"message", "Revive"}});
  EXPECT_EQ(Setting("currency_burgar"), 19);
  EXPECT_EQ(Static("GameManager.ReviveNumber"), 20);
  SetSetting("currency_burgar", 20);
  ASSERT_TRUE(Click("Canvas/GameOverMenu/ReviveView/BurgerRevive"));
  EXPECT_EQ(Setting("currency_burgar"), 0);
  // A paid revive raises the price of the next one, here from 20 to 40, while the refused one
  // above did not.
  EXPECT_EQ(Static("GameManager.ReviveNumber"), 40);
  Advance(1.2);
  EXPECT_EQ(Static("MyPlayer.isDead"), false);
  EXPECT_EQ(Static("GameManager.InGameOver"), false);
}

TEST_F(GameFlowTest, GameOverCountsDownThenShowsTheFinalViewAndSavesTheScore) {
  ASSERT_TRUE(Click(kPlay));
  Advance(1);
  Ok({{"cmd", "static.set"}, {"name", "GameManager.Score"}, {"value", 12}});
  Die();
  EXPECT_EQ(Static("GameManager.InGameOver"), true);
  Advance(1.6);
  EXPECT_EQ(Setting("LastScore"), 12);
  EXPECT_EQ(Setting("BestScore"), 12);
  // The time since death is now 1.6 + 4.5 = 6.1 s, and the countdown ends near 1.5 + 4.76 = 6.26
  // s. The ring is still emptying here, and the next half second carries it past the end.
  Advance(4.5);  // about 4.76 s of countdown from t = 1.5 s
  EXPECT_FALSE(IsActive("FinalView"));
  EXPECT_LT(Field("Canvas/GameOverMenu/ReviveView/ReviveCircle", "UiImage", "fillAmount").get<float>(), 1.0f);
  Advance(0.5);
  EXPECT_TRUE(IsActive("FinalView"));
  EXPECT_TRUE(IsActive("NewRecord")) << "the run beat the stored best";
  EXPECT_EQ(Field("Canvas/GameOverMenu/FinalView/Card/FinalScore", "UiText", "text"), "12");

  ASSERT_TRUE(Click("Canvas/GameOverMenu/FinalView/Card/Restart"));
  Advance(0.6);
  EXPECT_EQ(Ok({{"cmd", "scene"}})["index"], 1);
  Step(2);
  EXPECT_EQ(Static("GameManager.Score"), 0);
  EXPECT_EQ(Static("GameManager.ReviveNumber"), 20);
  EXPECT_TRUE(IsActive("MainMenu"));
}

TEST_F(GameFlowTest, TheGameOverPanelWaitsOffScreenThenSlidesInOnce) {
  ASSERT_TRUE(Click(kPlay));
  Advance(1);
  Die();
  Advance(0.4);
  const auto panelY = [&] { return Ok({{"cmd", "find"}, {"name", "GameOverMenu"}})["objects"][0]["position"][1]; };
  EXPECT_EQ(panelY(), -1400) << "nothing moves before the flow plays its entry at 0.5 s";
  Advance(0.7);
  EXPECT_EQ(panelY(), 0);
}

TEST_F(GameFlowTest, ATapOnTheFirstRatingPromptDoesNotStartARunBehindIt) {
  // Set before the restart, so the reloaded menu finds three games played and brings up the
  // prompt.
  SetSetting("GamePlayed", 3);
  Ok({{"cmd", "send"}, {"object", "GameManager"}, {"message", "Restart"}});
  Advance(1.2);
  ASSERT_TRUE(IsActive("RateUsFirstTab"));
  // Taps a screen point and not a named button, so whatever lies on top there receives it, as with
  // a real finger.
  Ok({{"cmd", "tap"}, {"at", json::array({360, 600})}});  // where the play button lies beneath
  Advance(0.5);
  EXPECT_EQ(Static("GameManager.Enable"), false);
  EXPECT_EQ(Setting("GamePlayed"), 3);
}

// With each panel up, every point of the canvas either presses one of that panel's buttons or
// nothing: none of the panels offers a way through to what lies beneath.
TEST_F(GameFlowTest, APanelThatIsUpTakesEveryTap) {
  const auto expectOnlyButtonsOf = [&](const std::string& panel) {
    SCOPED_TRACE(panel);
    // Samples 9 columns (20 to 660) by 16 rows (20 to 1220), 144 points for each panel.
    for (int x = 20; x < 720; x += 80)
      for (int y = 20; y < 1280; y += 80) {
        const json hit = Ok({{"cmd", "hit"}, {"at", json::array({x, y})}})["path"];
        if (hit.is_null()) continue;
        const std::string path = hit.get<std::string>();
        // The slash keeps a sibling whose name merely begins with the panel's name from passing as
        // its child.
        EXPECT_TRUE(path.starts_with(panel + "/") || path == panel) << x << ", " << y << ": " << path;
      }
  };
  for (auto [enter, exit, panel] : {std::tuple{"SettingEnter", "SettingExit", "Canvas/SettingMenu"},
                                    {"BurgerShopEnter", "BurgerShopExit", "Canvas/BurgerShopMenu"},
                                    {"StoreEnter", "StoreExit", "Canvas/StoreMenu"}}) {
    json open{{"cmd", "send"}, {"object", "Canvas"}, {"message", enter}};
    // The conversion to std::string compares the text; comparing two const char* would compare
    // addresses.
    if (std::string(enter) == "SettingEnter") open["arg"] = 0;
    Ok(open);
    Advance(0.5);
    expectOnlyButtonsOf(panel);
    Ok({{"cmd", "send"}, {"object", "Canvas"}, {"message", exit}});
    Advance(0.5);
  }
  ASSERT_TRUE(Click(kPlay));
  Advance(1.5);
  Ok({{"cmd", "send"}, {"object", "GameManager"}, {"message", "Pause"}});
  EXPECT_EQ(Ok({{"cmd", "ads"}})["showing"], "none") << "a new player's first runs have no interstitial";
  Step(1);
  expectOnlyButtonsOf("Canvas/PauseMenu");
  Ok({{"cmd", "send"}, {"object", "GameManager"}, {"message", "Resume"}});
  Advance(0.5);
  Die();
  Advance(1.2);
  expectOnlyButtonsOf("Canvas/GameOverMenu");
}

TEST_F(GameFlowTest, ReviveDuringTheCountdownStopsTheRing) {
  ASSERT_TRUE(Click(kPlay));
  Advance(1);
  Die();
  // Lands inside the countdown, which starts about 1.5 s after death, so the ring is still partly
  // full when the revive is bought.
  Advance(2.5);
  const std::string ring = "Canvas/GameOverMenu/ReviveView/ReviveCircle";
  const float before = Field(ring, "UiImage", "fillAmount").get<float>();
  EXPECT_GT(before, 0.0f);
  SetSetting("currency_burgar", 500);
  ASSERT_TRUE(Click("Canvas/GameOverMenu/ReviveView/BurgerRevive"));
  Step(1);
  EXPECT_EQ(Field(ring, "UiImage", "fillAmount").get<float>(), 0.0f);
  // Looks again after more frames: a countdown still running would write a new fill over the
  // cleared ring.
  Advance(0.2);
  EXPECT_EQ(Field(ring, "UiImage", "fillAmount").get<float>(), 0.0f);
  Advance(1);
  EXPECT_EQ(Static("MyPlayer.isDead"), false);
  EXPECT_FALSE(IsActive("FinalView"));
}

// Escape on the main menu asks to leave; staying closes the question, and quitting ends the game
// cleanly with what it had stored.
TEST_F(GameFlowTest, TheBackKeyOnTheMenuAsksToLeaveAndQuitEndsTheGame) {
  BackKey();
  EXPECT_TRUE(IsActive("ExitTab"));
  ASSERT_TRUE(Click("Canvas/SettingMenu/Card/ExitTab/Stay"));
  Advance(0.4);
  EXPECT_FALSE(IsActive("SettingMenu"));
  BackKey();
  SetSetting("currency_burgar", 77);
  ASSERT_TRUE(Click("Canvas/SettingMenu/Card/ExitTab/Quit"));
  // Waiting for the exit also ensures that the first process is done with the data folder before a
  // second one opens it.
  EXPECT_EQ(game_.Wait(), 0) << "the game ends by itself";
  test::GameProcess again({"--headless", "--automation", "--data-dir", dataDir_.string()});
  // Asked without advancing past the boot scene, so the value comes from the store that the first
  // game left behind.
  EXPECT_EQ(again.Send({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"], 77);
}

TEST_F(GameFlowTest, TheBackKeyPausesARunButNotTheGameOverScreen) {
  ASSERT_TRUE(Click(kPlay));
  Advance(1);
  BackKey();
  EXPECT_TRUE(IsActive("PauseMenu"));
  ASSERT_TRUE(Click("Canvas/PauseMenu/Card/Resume"));
  Step(2);
  EXPECT_FALSE(IsActive("PauseMenu"));
  Die();
  // The same key that paused the live run above must now open neither the pause panel nor the
  // menu's question about leaving.
  BackKey();
  EXPECT_FALSE(IsActive("PauseMenu"));
  EXPECT_FALSE(IsActive("SettingMenu"));
}

}  // namespace
}  // namespace fc
