// Every text fits its box at the longest value it can take: the wallet past 99,999, the scores,
// the longest tip, every panel title, every character's name and the prices. A text fits when its
// glyphs, as laid out, lie inside its own rectangle and inside the picture it sits on (a pill, a
// button, a card), and clear of every other button of its screen, where they would run into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CharacterCatalogue.h"
#include "game/menus/Tips.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

constexpr float kSlack = 1;      // target pixels of rounding
constexpr float kClearance = 6;  // target pixels between a text and a button beside it

bool Inside(const PixelRect& in, const PixelRect& out) {
  return in.x >= out.x - kSlack && in.y >= out.y - kSlack && in.x + in.w <= out.x + out.w + kSlack &&
         in.y + in.h <= out.y + out.h + kSlack;
}

bool Near(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w + kClearance && b.x < a.x + a.w + kClearance && a.y < b.y + b.h + kClearance &&
         b.y < a.y + a.h + kClearance;
}

std::string Describe(const PixelRect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h)) + ")";
}

struct Text {
  std::string label;                // its path
  std::vector<std::string> values;  // the longest it shows; none: what the scene gives it
  std::string screen;               // the buttons under this path share its screen
  std::string badgeOf = "";         // a button it is drawn on the corner of, as a count on an icon
};

class TextFitTest : public ::testing::Test {
 protected:
  // Shows `o` and the panels above it as they stand in the scene, whatever the animations do;
  // returns what it had to show.
  static std::vector<SceneObject*> Show(SceneObject& o) {
    std::vector<SceneObject*> shown;
    for (SceneObject* p = &o; p; p = p->Parent())
      if (!p->ActiveSelf()) shown.push_back(p);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(true);
    return shown;
  }

  void ExpectFits(const Text& t) {
    SCOPED_TRACE(t.label);
    SceneObject* o = game_.Find(t.label);
    ASSERT_NE(o, nullptr);
    UiText& text = *o->Get<UiText>();
    const std::string scene = text.text;
    const std::vector<SceneObject*> shown = Show(*o);
    UiSystem& ui = *game_.engine().GetService<UiSystem>();
    std::vector<std::string> values = t.values;
    if (values.empty()) values.push_back(text.text);
    for (const std::string& value : values) {
      SCOPED_TRACE(value);
      text.SetText(value);
      const std::optional<UiText::Box> box = ui.TextBoxOf(*o);
      PixelRect own;
      ASSERT_TRUE(box.has_value());
      ASSERT_TRUE(ui.RectOf(*o, own));
      const PixelRect &ink = box->ink, &lines = box->lines;
      EXPECT_FALSE(box->brokenWord) << "the wrap breaks a word";
      // Across, what the glyphs cover; down, the lines as the font makes them, so that a line
      // wrapped in two counts as two whatever its glyphs leave empty.
      const PixelRect glyphs{ink.x, lines.y, ink.w, lines.h};
      EXPECT_TRUE(Inside(glyphs, own)) << Describe(glyphs) << " spills out of its rectangle " << Describe(own);
      // The picture it is laid on, when its rectangle lies on it (a price may stand below its button).
      SceneObject* picture = o->Parent();
      while (picture && !picture->Get<UiImage>()) picture = picture->Parent();
      PixelRect backing;
      if (picture && ui.RectOf(*picture, backing) && Inside(own, backing)) {
        EXPECT_TRUE(Inside(glyphs, backing)) << Describe(glyphs) << " spills out of " << picture->Path() << " "
                                             << Describe(backing);
      }
      for (UiButton* button : ui.ActiveButtons()) {
        const SceneObject& b = button->Object();
        if (!b.Path().starts_with(t.screen) || !button->IsBound() || o->Path().starts_with(b.Path() + "/") ||
            b.Path() == t.badgeOf)
          continue;
        PixelRect r;
        if (ui.RectOf(b, r)) {
          EXPECT_FALSE(Near(ink, r)) << Describe(ink) << " runs into " << b.Path();
        }
      }
    }
    text.SetText(scene);
    for (SceneObject* p : shown) p->SetActive(false);
  }

  test::WholeGame game_;
};

TEST_F(TextFitTest, EveryTextFitsItsBoxAtItsLongestValue) {
  game_.BootToMainMenu();
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(game_.engine());
  std::vector<std::string> names;
  for (int n = 0; n < catalogue.Count(); ++n) names.push_back(catalogue.At(n).name);
  const std::vector<std::string> wallet{"99999", "999999", "2147483647"};
  const std::string store = "Canvas/StoreMenu/", gift = "Canvas/GiftShopMenu/", setting = "Canvas/SettingMenu/Card/";
  const std::string over = "Canvas/GameOverMenu/";
  const std::vector<Text> texts = {
      {"Canvas/PlayMenu/TopBar/Burgers", wallet, "Canvas/PlayMenu"},
      {"Canvas/PlayMenu/TopBar/Floor", {"FLOOR: 99999"}, "Canvas/PlayMenu"},
      {"Canvas/PlayMenu/ShieldCount", {"20"}, "Canvas/PlayMenu", "Canvas/PlayMenu/Shield"},
      {"Canvas/PlayMenu/TurboCount", {"20"}, "Canvas/PlayMenu", "Canvas/PlayMenu/Turbo"},
      {"Canvas/MainMenu/Scores/LastScore", {"99999"}, "Canvas/MainMenu"},
      {"Canvas/MainMenu/Scores/BestScore", {"99999"}, "Canvas/MainMenu"},
      {"Canvas/MainMenu/TipBox/Tip", Tips::Of(game_.engine()).All(), "Canvas/MainMenu"},
      {store + "Card/Wallet/Amount", wallet, store},
      {gift + "Card/Wallet/Amount", wallet, gift},
      {"Canvas/BurgerShopMenu/Card/Wallet/Amount", wallet, "Canvas/BurgerShopMenu"},
      {store + "Card/Title", {}, store},
      {gift + "Card/Title", {"FREE GIFT", "WIN A PRIZE"}, gift},
      {"Canvas/BurgerShopMenu/Card/Title", {}, "Canvas/BurgerShopMenu"},
      {setting + "SettingTab/Title", {}, setting},
      {setting + "RateUsTab/Title", {}, setting},
      {setting + "RateUsFirstTab/Title", {}, setting},
      {setting + "PopUpTab/Title", {}, setting},
      {setting + "CreditsTab/Title", {}, setting},
      {setting + "ExitTab/Title", {}, setting},
      {"Canvas/PauseMenu/Card/Title", {}, "Canvas/PauseMenu"},
      {over + "ReviveView/Title", {}, over + "ReviveView"},
      {over + "ReviveView/BurgerRevive/Price", {"2560"}, over + "ReviveView"},
      {over + "FinalView/Card/Title", {}, over + "FinalView"},
      {over + "FinalView/Card/FinalScore", {"99999"}, over + "FinalView"},
      {over + "FinalView/Card/FinalBest", {"BEST 99999"}, over + "FinalView"},
      {over + "FinalView/Card/FinalBurgers", {"+9999"}, over + "FinalView"},
      {over + "FinalView/WinPrize/Caption", {"WIN A PRIZE", "100 BURGER \nTO GO"}, over + "FinalView"},
      {store + "Card/Characters/Name", names, store},
      {store + "Card/Characters/Price", {"9000"}, store},
      {store + "Card/PowerUps/Shield/Count", {"20/20"}, store},
      {store + "Card/PowerUps/Magnet/Buy/Price", {"500"}, store},
      {store + "Card/PowerUps/Shield/Up/Price", {"1500"}, store},
      {gift + "Card/PrizeName", names, gift},
      {gift + "Card/PrizeBurgers", {"200"}, gift},
  };
  for (const Text& t : texts) ExpectFits(t);
}

}  // namespace
}  // namespace fc
