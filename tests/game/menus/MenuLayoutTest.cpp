// What the world shows behind the menus: at first launch no burger stands in the scores, behind
// the play button or under the tip line, and the tip line hides neither the character nor its
// start sign; while the tap hint shows, it never covers the character, however the player taps.
// The panels waiting off screen leave no button where the main menu is tapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where a world object's sprite is drawn, in target pixels.
PixelRect OnScreen(test::WholeGame& game, const SceneObject& o) {
  const View view = game.renderer().CurrentView();
  const Vec2 size = o.Get<SpriteRenderer>()->size * view.pixelsPerUnit;
  const Vec2 c = view.ToScreen({o.Position().x, o.Position().y});
  return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

PixelRect Panel(test::WholeGame& game, const std::string& path) {
  PixelRect r;
  EXPECT_TRUE(game.engine().GetService<UiSystem>()->RectOf(*game.Find(path), r)) << path << " is not shown";
  return r;
}

TEST(MenuLayoutTest, AtFirstLaunchTheMenuStandsClearOfBurgersAndTheTipHidesNothing) {
  test::WholeGame game;
  game.BootToMainMenu();
  const View view = game.renderer().CurrentView();
  int burgers = 0;
  for (const char* tag : {"Burgar", "BurgarBig"})
    for (SceneObject* burger : game.engine().GetScene().FindAllByTag(tag)) {
      const Vec3 p = burger->Position();
      if (!view.Sees({p.x, p.y}, {1, 1})) continue;
      ++burgers;
      for (const char* panel : {"Canvas/MainMenu/Scores", "Canvas/MainMenu/Play", "Canvas/MainMenu/TipBox"})
        EXPECT_FALSE(Overlap(OnScreen(game, *burger), Panel(game, panel)))
            << burger->Path() << " shows through " << panel;
    }
  RecordProperty("burgersInView", burgers);
  const PixelRect tip = Panel(game, "Canvas/MainMenu/TipBox");
  for (const char* scenery : {"Player", "FirstScene/Sign"})
    EXPECT_FALSE(Overlap(tip, OnScreen(game, *game.Find(scenery)))) << "the tip line hides " << scenery;
}

TEST(MenuLayoutTest, OnTheMainMenuOnlyItsOwnButtonsStandOnScreen) {
  test::WholeGame game;
  game.BootToMainMenu();
  game.Frame();
  const nlohmann::json buttons = game.Ask({{"cmd", "buttons"}})["buttons"];
  ASSERT_FALSE(buttons.empty());
  for (const auto& b : buttons) {
    if (b["at"].is_null()) continue;
    const float x = b["at"][0].get<float>(), y = b["at"][1].get<float>();
    const bool onScreen = x >= 0 && x <= 720 && y >= 0 && y <= 1280;
    const std::string path = b["path"].get<std::string>();
    EXPECT_TRUE(!onScreen || path.starts_with("Canvas/MainMenu/")) << path << " takes taps at " << x << ", " << y;
  }
}

TEST(MenuLayoutTest, TheTapHintNeverCoversTheCharacter) {
  // Frames between taps: none (it drops back on the roof), a steady rhythm, and as fast as a thumb goes.
  for (const int every : {0, 20, 5}) {
    SCOPED_TRACE(every ? "a tap every " + std::to_string(every) + " frames" : "no taps");
    test::WholeGame game;
    game.BootToMainMenu();
    game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
    SceneObject* hint = game.Find("Canvas/PlayMenu/HelpFinger");
    int shown = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
      if (every && frame > 60 && frame % every == 0) game.Ask({{"cmd", "tap"}});
      game.Ask({{"cmd", "step"}, {"frames", 1}});
      if (!hint->ActiveInHierarchy()) continue;
      ++shown;
      ASSERT_FALSE(Overlap(Panel(game, "Canvas/PlayMenu/HelpFinger"), OnScreen(game, *game.Find("Player"))))
          << "frame " << frame;
    }
    EXPECT_GT(shown, 3 * 60) << "the hint shows for three and a half seconds";
  }
}

}  // namespace
}  // namespace fc
