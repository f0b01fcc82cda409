// A press on a play-menu button is a press on that button only: it does not flap too. And the
// keyboard's focus, which pressed PLAY or RESUME, rests on nothing during the run, so that a
// second Enter neither spends a shield nor pauses.
#include <gtest/gtest.h>

#include <string>

#include "game/player/MyPlayer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

class PlayMenuPressTest : public ::testing::Test {
 protected:
  void Key(const char* key) {
    game_.Ask({{"cmd", "key"}, {"key", key}, {"state", "down"}});
    game_.Ask({{"cmd", "step"}, {"frames", 1}});
    game_.Ask({{"cmd", "key"}, {"key", key}, {"state", "up"}});
    game_.Ask({{"cmd", "step"}, {"frames", 1}});
  }
  // Moves the keyboard's focus onto the button at `path` and presses it with Enter.
  void EnterOn(const std::string& path) {
    const UiButton* wanted = game_.Find(path)->Get<UiButton>();
    for (const char* arrow : {"down", "up", "left", "right", "down", "down", "up", "up"}) {
      if (Ui().FocusedButton() == wanted) break;
      Key(arrow);
    }
    ASSERT_EQ(Ui().FocusedButton(), wanted) << "the focus does not reach " << path;
    Key("enter");
  }
  void TapOn(const std::string& path) {
    const std::optional<Vec2> at = Ui().CanvasCentreOf(*game_.Find(path));
    ASSERT_TRUE(at) << path << " is not shown";
    game_.Ask({{"cmd", "tap"}, {"at", {at->x, at->y}}});
    game_.Ask({{"cmd", "step"}, {"frames", 2}});
  }
  int Saved(const char* key) { return game_.Ask({{"cmd", "settings.get"}, {"key", key}})["value"].get<int>(); }
  bool Paused() { return game_.Ask({{"cmd", "static"}, {"name", "GameManager.InMenu"}})["value"].get<bool>(); }
  UiSystem& Ui() { return *game_.engine().GetService<UiSystem>(); }

  test::WholeGame game_;
};

TEST_F(PlayMenuPressTest, AButtonPressDuringARunIsThatButtonsAloneAndEnterPressesNothingUnasked) {
  game_.BootToMainMenu();
  game_.SetSetting("ShieldNumber", 3);
  EnterOn("Canvas/MainMenu/Play");
  game_.Advance(1.5);
  ASSERT_TRUE(game_.Ask({{"cmd", "static"}, {"name", "GameManager.Enable"}})["value"].get<bool>());
  EXPECT_EQ(Ui().FocusedButton(), nullptr) << "the focus rests on nothing during the run";
  Key("enter");
  EXPECT_EQ(Saved("ShieldNumber"), 3) << "a second Enter spent a shield";
  EXPECT_FALSE(Paused()) << "a second Enter paused";

  const int flaps = Saved("Tap");
  TapOn("Canvas/PlayMenu/Shield");
  EXPECT_EQ(Saved("ShieldNumber"), 2);
  EXPECT_EQ(Saved("Tap"), flaps) << "the shield button flapped too";
  TapOn("Canvas/PlayMenu/Pause");
  EXPECT_TRUE(Paused());
  EXPECT_EQ(Saved("Tap"), flaps) << "the pause button flapped too";

  EnterOn("Canvas/PauseMenu/Card/Resume");
  game_.Advance(0.5);
  ASSERT_FALSE(Paused());
  EXPECT_EQ(Ui().FocusedButton(), nullptr) << "the focus rests on nothing once the run goes on";
  Key("enter");
  EXPECT_FALSE(Paused()) << "a second Enter paused again";
  TapOn("Canvas/PlayMenu/Pause");
  EXPECT_TRUE(Paused()) << "a tap still pauses";
}

// A player taps to flap at once after PLAY, while the main menu is still sliding away: a tap where
// one of its buttons passes at that moment flaps and opens nothing.
TEST_F(PlayMenuPressTest, TheMainMenuSlidingAwayTakesNoTap) {
  game_.BootToMainMenu();
  TapOn("Canvas/MainMenu/Play");
  int seen = 0;
  for (int frame = 0; frame < 50; ++frame) {
    for (const char* path : {"Canvas/MainMenu/Settings", "Canvas/MainMenu/Shop", "Canvas/MainMenu/Gift"}) {
      const SceneObject* button = game_.Find(path);
      const std::optional<Vec2> at = button && button->ActiveInHierarchy() ? Ui().CanvasCentreOf(*button) : std::nullopt;
      if (!at || at->y < 0 || at->y > 1280) continue;
      ++seen;
      const nlohmann::json hit = game_.Ask({{"cmd", "hit"}, {"at", {at->x, at->y}}})["path"];
      EXPECT_FALSE(hit.is_string() && hit.get<std::string>().starts_with("Canvas/MainMenu/"))
          << path << " would take a tap at frame " << frame;
      if (frame == 10) TapOn(path);
    }
    game_.Ask({{"cmd", "step"}, {"frames", 1}});
  }
  EXPECT_GT(seen, 20) << "the buttons were not seen on their way";
  for (const char* panel : {"Canvas/SettingMenu", "Canvas/StoreMenu", "Canvas/GiftShopMenu"})
    EXPECT_FALSE(game_.Find(panel)->ActiveInHierarchy()) << "a tap opened " << panel;
}

}  // namespace
}  // namespace fc
