// Every label of every panel reads over whatever the world shows behind it: over each sky of each
// style of the world (its brightest and its darkest among them), the pixels that border a label's
// glyphs contrast with the glyphs by at least 4.5:1, the WCAG ratio for text.
//
// How a label is measured: it is drawn once more in a far colour; the pixels that change fully
// are its glyphs, and the pixels within 2 px of them that do not change at all are their border
// (a rim, a backing, or the world). The glyphs' colour is their mean as drawn; the ratio is taken
// against every border pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/CharacterCatalogue.h"
#include "game/world/StyleTable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/Glyphs.h"
#include "support/WholeGame.h"

namespace fc {
namespace {

constexpr double kMinimumRatio = 4.5;
constexpr int kBorder = 2;  // pixels

double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const double rgb[3]) {
  return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Where a label's glyphs and their border are on the screen, as pixel indices.
struct Footprint {
  std::string path;
  std::vector<int> glyphs, border;
};

struct View {
  const char* name;
  std::vector<std::string> panels;              // the labels under these are measured
  std::function<void(test::WholeGame&)> enter;  // from the view before
};

class TextContrastTest : public ::testing::Test {
 protected:
  // The labels of `panels` that show something now.
  std::vector<UiText*> Labels(const std::vector<std::string>& panels) {
    std::vector<UiText*> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
      if (!o.ActiveInHierarchy()) return;
      if (UiText* t = o.Get<UiText>(); t && t->IsActive() && !t->text.empty() && t->color.a > 0.02f) out.push_back(t);
      for (SceneObject* child : o.Children()) walk(*child);
    };
    for (const std::string& p : panels)
      if (SceneObject* o = game_.Find(p)) walk(*o);
    return out;
  }

  Footprint Locate(UiText& label, const Pixels& drawn) {
    const test::Glyphs glyphs = test::LocateGlyphs(game_, label, drawn);
    Footprint f{label.Object().Path(), glyphs.pixels, {}};
    const int w = drawn.width, h = drawn.height;
    std::vector<bool> marked(glyphs.change.size(), false);
    for (const int i : f.glyphs)
      for (int dy = -kBorder; dy <= kBorder; ++dy)
        for (int dx = -kBorder; dx <= kBorder; ++dx) {
          const int x = i % w + dx, y = i / w + dy, n = y * w + x;
          if (dx * dx + dy * dy > kBorder * kBorder || x < 0 || y < 0 || x >= w || y >= h) continue;
          if (glyphs.change[n] > 0.01f || marked[n]) continue;
          marked[n] = true;
          f.border.push_back(n);
        }
    return f;
  }

  // The worst ratio between the glyphs' mean colour and a border pixel.
  static double WorstRatio(const Footprint& f, const Pixels& px) {
    double mean[3] = {0, 0, 0};
    for (int i : f.glyphs)
      for (int c = 0; c < 3; ++c) mean[c] += px.rgba[i * 4 + c] / 255.0 / f.glyphs.size();
    const double text = Luminance(mean);
    double worst = 21;
    for (int i : f.border) {
      const double rgb[3] = {px.rgba[i * 4] / 255.0, px.rgba[i * 4 + 1] / 255.0, px.rgba[i * 4 + 2] / 255.0};
      worst = std::min(worst, Ratio(text, Luminance(rgb)));
    }
    return worst;
  }

  // Every sky each style can show: its own picture, or the day, dusk and night of the shaft.
  // Styles that differ only in what later blocks decorate the shaft with look alike here and are
  // drawn once.
  void ForEachSky(const std::function<void(const std::string&)>& look) {
    const CharacterCatalogue& characters = CharacterCatalogue::Of(game_.engine());
    std::set<std::tuple<std::vector<int>, std::vector<int>, std::optional<int>, int>> seen;
    for (int c = 0; c < characters.Count(); ++c) {
      const WorldStyle& style = StyleTable::Of(game_.engine()).Find(characters.At(c).style);
      if (!seen.insert({style.filters, style.particles, style.sky, style.wall}).second) continue;
      game_.SetSetting("PlayerSelect", c);
      game_.Send("ModeManager", "SetMode");
      for (int sky = 0; sky < (style.sky ? 1 : 3); ++sky) {
        game_.Send("Map", "SkyChangeFirst", sky);
        look("style " + std::to_string(style.number) + (style.sky ? ", its own sky" : ", sky " + std::to_string(sky)));
      }
    }
    game_.SetSetting("PlayerSelect", 0);
    game_.Send("ModeManager", "SetMode");
    game_.Send("Map", "SkyChangeFirst", 0);
  }

  test::WholeGame game_;
};

void Menu(test::WholeGame& g, const char* message, double settle = 0.5) {
  g.Send("Canvas", message);
  g.Advance(settle);
}
void Settings(test::WholeGame& g, int tab) {
  g.Send("Canvas", "SettingEnter", tab);
  g.Advance(0.5);
}
void CloseSettings(test::WholeGame& g) { Menu(g, "SettingExit", 0.4); }

TEST_F(TextContrastTest, EveryLabelOfEveryPanelStandsOutFromWhatBordersItsGlyphs) {
  const std::vector<std::string> settings{"Canvas/SettingMenu"};
  const std::vector<View> views = {
      {"main menu", {"Canvas/MainMenu"}, [](test::WholeGame& g) { g.BootToMainMenu(); }},
      {"settings", settings, [](test::WholeGame& g) { Settings(g, 0); }},
      {"rate us", settings, [](test::WholeGame& g) { Menu(g, "GoToRate", 0.1); }},
      {"credits", settings, [](test::WholeGame& g) { Menu(g, "GoToCridits", 0.1); }},
      {"leave", settings, [](test::WholeGame& g) { Menu(g, "GoToExit", 0.1); }},
      {"first rating", settings, [](test::WholeGame& g) { CloseSettings(g), Settings(g, 2); }},
      {"pop-up", settings, [](test::WholeGame& g) { CloseSettings(g), Settings(g, 3); }},
      {"burger shop",
       {"Canvas/BurgerShopMenu"},
       [](test::WholeGame& g) { CloseSettings(g), Menu(g, "BurgerShopEnter"); }},
      {"burger shop, for a refused purchase",
       {"Canvas/BurgerShopMenu"},
       [](test::WholeGame& g) {
         Menu(g, "BurgerShopExit", 0.4);
         g.Send("Canvas", "BurgersMissing", 70);
         Menu(g, "BurgerShopEnter");
       }},
      {"store",
       {"Canvas/StoreMenu"},
       [](test::WholeGame& g) { Menu(g, "BurgerShopExit", 0.4), Menu(g, "StoreEnter"); }},
      {"store, a character for sale",
       {"Canvas/StoreMenu"},
       [](test::WholeGame& g) {
         g.Find("Canvas/StoreMenu/Card/Characters/InUse")->SetActive(false);
         g.Find("Canvas/StoreMenu/Card/Characters/Buy")->SetActive(true);
         g.Find("Canvas/StoreMenu/Card/Characters/Price")->SetActive(true);
         g.Find("Canvas/StoreMenu/Card/Characters/PriceBurger")->SetActive(true);
       }},
      {"store, an owned character",
       {"Canvas/StoreMenu"},
       [](test::WholeGame& g) {
         g.Find("Canvas/StoreMenu/Card/Characters/Buy")->SetActive(false);
         g.Find("Canvas/StoreMenu/Card/Characters/Select")->SetActive(true);
       }},
      {"store, power-ups", {"Canvas/StoreMenu"}, [](test::WholeGame& g) { g.Send("StoreSystem", "ShowPowerups"); }},
      {"store, burgers", {"Canvas/StoreMenu"}, [](test::WholeGame& g) { g.Send("StoreSystem", "ShowBurger"); }},
      {"gift shop, a free spin",
       {"Canvas/GiftShopMenu"},
       [](test::WholeGame& g) {
         g.Send("StoreSystem", "GiftShopEnter");
         g.Advance(0.5);
       }},
      {"gift shop, a paid spin",
       {"Canvas/GiftShopMenu"},
       [](test::WholeGame& g) {
         g.Find("Canvas/GiftShopMenu/Card/FreeSpin")->SetActive(false);
         g.Find("Canvas/GiftShopMenu/Card/Spin")->SetActive(true);
       }},
      {"main menu, a free spin due",
       {"Canvas/MainMenu"},
       [](test::WholeGame& g) {
         g.Send("StoreSystem", "GiftShopExit");
         Menu(g, "StoreExit", 0.6);
         g.Find("Canvas/MainMenu/Gift/Badge")->SetActive(true);
       }},
      {"a run starting",
       {"Canvas/PlayMenu"},
       [](test::WholeGame& g) {
         g.SetSetting("ShieldNumber", 1);
         g.SetSetting("TurboNumber", 1);
         g.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
         g.Advance(1.6);
       }},
      {"pause", {"Canvas/PauseMenu"}, [](test::WholeGame& g) { g.Send("GameManager", "Pause"); }},
      {"revive offer",
       {"Canvas/GameOverMenu"},
       [](test::WholeGame& g) {
         g.Send("GameManager", "Resume");
         g.Advance(0.2);
         g.Ask({{"cmd", "static.set"}, {"name", "GameManager.Score"}, {"value", 12}});
         g.Send("Player", "Die", 2);
         g.Advance(1.6);
       }},
      {"game over, a new record",
       {"Canvas/GameOverMenu", "Canvas/NewRecord"},
       [](test::WholeGame& g) { g.Advance(6); }},
      {"game over, the paid spin",
       {"Canvas/GameOverMenu"},
       [](test::WholeGame& g) {
         g.Find("Canvas/GameOverMenu/FinalView/FreeGift")->SetActive(false);
         g.Find("Canvas/GameOverMenu/FinalView/WinPrize")->SetActive(true);
       }},
  };

  std::set<std::string> measured;
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    view.enter(game_);
    // Measured as a pointer player sees them: the keyboard focus's frame shows only for a player who moves it.
    game_.engine().GetService<UiSystem>()->HideFocus();
    const Pixels drawn = game_.Frame();
    std::vector<Footprint> footprints;
    for (UiText* label : Labels(view.panels)) {
      footprints.push_back(Locate(*label, drawn));
      const Footprint& f = footprints.back();
      measured.insert(f.path);
      EXPECT_GT(f.glyphs.size(), 20u) << f.path << " (\"" << label->text << "\") shows no glyphs";
      EXPECT_FALSE(f.border.empty()) << f.path << " has no border to measure";
    }
    ForEachSky([&](const std::string& sky) {
      const Pixels px = game_.Frame();
      for (const Footprint& f : footprints) {
        if (f.glyphs.empty() || f.border.empty()) continue;
        const double ratio = WorstRatio(f, px);
        EXPECT_GE(ratio, kMinimumRatio) << f.path << " over " << sky;
      }
    });
  }

  // A label no view shows was never measured: its panel needs a view above.
  std::vector<std::string> missed;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (UiText* t = o.Get<UiText>(); t && !t->text.empty() && !measured.count(o.Path())) missed.push_back(o.Path());
    for (SceneObject* child : o.Children()) walk(*child);
  };
  walk(*game_.Find("Canvas"));
  EXPECT_EQ(missed, std::vector<std::string>{});
}

}  // namespace
}  // namespace fc
