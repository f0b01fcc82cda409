// The game-services stand-in drawn with the UI toolkit: the toast with the achievement's name
// and picture, which leaves the game its taps and goes after a few seconds, and the two views,
// which take every tap until closed.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameServicesScreen.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {

// Each test drives the services directly, runs frames so that the screen can follow, then reads
// the result from the scene by path and asks the UI system which button a tap would reach. The
// game's own button sits beneath as the witness: a tap that still finds it was not taken by the
// services' screen.
class GameServicesScreenTest : public ::testing::Test {
 protected:
  GameServicesScreenTest() : engine_(Settings()) {
    SetLogQuiet(true);
    // The services come first because the screen below is built with a reference to them, and the
    // graphics come before the lookup of UiSystem.
    services_ = &engine_.AddService(std::make_unique<GameServices>());
    AddGraphics(engine_, RendererSettings::Headless());
    ui_ = engine_.GetService<UiSystem>();
    ScreenLook look;
    look.gameServices.scoreCaption = "FLOOR";
    engine_.AddService(std::make_unique<GameServicesScreen>(engine_, *services_, look));
    // For a.2 the last two numbers are the steps to unlock and what one step is worth on screen:
    // 10 steps of 1,000 make the 10,000 taps of its description.
    services_->Describe({{"a.1", "First Heights", "Reach floor 50", "sprites/ui/icon_star.svg", 0},
                         {"a.2", "Tapper", "Tap 10,000 times", "sprites/ui/play_button.svg", 10, 1000},
                         {"a.3", "Once", "One report", "sprites/ui/play_button.svg", 1}});
    // The game underneath: one button over the whole screen.
    SceneObject& game = engine_.GetScene().Create("Game");
    // A view has to be found above this order for its tap checks to hold.
    game.Add<Canvas>().sortingOrder = 100;
    game.Add<UiImage>();
    gameButton_ = &game.Add<UiButton>();
  }
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
    s.fixedFrameTime = true;
    // Twenty frames make a second, so the waits for a toast take few frames.
    s.fixedDeltaTime = 1.0f / 20;
    return s;
  }
  void Seconds(double seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // frame too many: 0.1 s is meant to be two frames of 0.05 s.
    const double end = engine_.Time().unscaledTime + seconds - 1e-6;
    while (engine_.Time().unscaledTime < end) engine_.RunFrame(0);
  }
  SceneObject* Find(const std::string& path) { return engine_.GetScene().FindByPath(path); }
  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // The path must exist and carry a UiText, since neither is checked here. The object may be
  // inactive.
  std::string TextAt(const std::string& path) { return Find(path)->Get<UiText>()->text; }
  // What a tap at the top of the screen, where the toast is, and at its middle would press.
  bool GameTakesTapsAt(Vec2 canvasPoint) { return ui_->ButtonAt(canvasPoint) == gameButton_; }

  Engine engine_;
  // The engine owns the services it was given; these pointers are borrowed and last as long as it
  // does.
  GameServices* services_;
  UiSystem* ui_;
  UiButton* gameButton_;
};

// Canvas points with y counted downwards: 100 is near the top, and (360, 640) is the centre of 720
// x 1280.
constexpr Vec2 kToastPoint{360, 100};
constexpr Vec2 kMiddle{360, 640};

TEST_F(GameServicesScreenTest, AToastNamesEachUnlockInTurnAndLeavesTheGameItsTaps) {
  engine_.RunFrame(0);
  EXPECT_FALSE(Shown("GameServices"));
  services_->UnlockAchievement("a.1");
  // Ten single steps complete a.2 before any frame has run, so two unlocks wait at once and the
  // toasts have to queue.
  for (int i = 0; i < 10; ++i) services_->IncrementAchievement("a.2", 1);
  engine_.RunFrame(0);
  ASSERT_TRUE(Shown("GameServices/Toast"));
  EXPECT_EQ(TextAt("GameServices/Toast/Name"), "First Heights");
  EXPECT_EQ(Find("GameServices/Toast/Picture")->Get<UiImage>()->sprite.path, "sprites/ui/icon_star.svg");
  EXPECT_TRUE(GameTakesTapsAt(kToastPoint)) << "the toast takes no tap";
  Seconds(GameServicesScreen::kToastSeconds + 0.1);
  EXPECT_EQ(TextAt("GameServices/Toast/Name"), "Tapper") << "the next one follows";
  Seconds(GameServicesScreen::kToastSeconds + 0.1);
  // With the queue empty the whole root goes inactive, not just the toast.
  EXPECT_FALSE(Shown("GameServices"));
}

TEST_F(GameServicesScreenTest, AViewTakesEveryTapUntilItsCloseButton) {
  // Four steps of 1,000 give the 4,000 expected below, still short of the unlock, so no toast is
  // due.
  services_->IncrementAchievement("a.2", 4);
  services_->PostScore("board", 57);
  struct Case {
    const char* view;
    std::function<void()> open;
    const char* row;
    std::string expected;
  };
  const Case cases[] = {
      {"Achievements", [&] { services_->ShowAchievements(); }, "Achievements/Card/Face/Row2/State",
       "4,000 / 10,000"},  // in the taps the description counts, not the reports
      {"Leaderboard", [&] { services_->ShowLeaderboard("board"); }, "Leaderboard/Card/Face/Row1/Score", "FLOOR 57"},
  };
  // Both cases share one engine, so each has to end with the root hidden and the game's button
  // reachable again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    c.open();
    engine_.RunFrame(0);
    const std::string view = std::string("GameServices/") + c.view;
    ASSERT_TRUE(Shown(view));
    EXPECT_EQ(TextAt("GameServices/" + std::string(c.row)), c.expected);
    EXPECT_FALSE(GameTakesTapsAt(kMiddle));
    EXPECT_FALSE(GameTakesTapsAt(kToastPoint));
    ASSERT_TRUE(Find(view + "/Close")->Get<UiButton>()->Press());
    engine_.RunFrame(0);
    EXPECT_FALSE(Shown("GameServices"));
    EXPECT_TRUE(GameTakesTapsAt(kMiddle));
  }
  // The view is closed by now, but its rows keep their text and can still be found by path.
  EXPECT_EQ(TextAt("GameServices/Achievements/Card/Face/Row1/State"), "LOCKED");
  EXPECT_EQ(TextAt("GameServices/Achievements/Card/Face/Row3/State"), "LOCKED") << "a one-step count shows no 0 / 1";
  EXPECT_FALSE(Shown("GameServices/Leaderboard/Card/Face/Row2")) << "one run, one row";
}

}  // namespace
}  // namespace fc
