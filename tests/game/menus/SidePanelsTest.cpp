// The panels beside the run: entering, leaving and closing them, the settings tabs, rating,
// quitting, the back key in each state of the game, and the gift timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/SettingsKeys.h"
#include "game/menus/BackKey.h"
#include "game/menus/GiftTimer.h"
#include "game/menus/MenuManager.h"
#include "game/shop/ShopTable.h"
#include "platform/services/GameServices.h"
#include "platform/services/HouseAds.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// Counts what the menus ask of the audio object and of the shop.
class Listener final : public Component {
 public:
  FC_COMPONENT(Listener)
  std::vector<std::string> heard;
  int Count(std::string_view message) const { return static_cast<int>(std::count(heard.begin(), heard.end(), message)); }
  const MessageTable& Messages() const override {
    static const MessageTable t = MessageTable(&Component::Messages())
                                      .On("ButtonClick", &Listener::ButtonClick)
                                      .On("StoreOpen", &Listener::StoreOpen)
                                      .On("StoreClose", &Listener::StoreClose)
                                      .On("OpenURL", &Listener::OpenURL);
    return t;
  }

 private:
  void ButtonClick() { heard.emplace_back("ButtonClick"); }
  void StoreOpen() { heard.emplace_back("StoreOpen"); }
  void StoreClose() { heard.emplace_back("StoreClose"); }
  void OpenURL(int type) { heard.push_back("OpenURL " + std::to_string(type)); }
};

constexpr const char* kTabs[] = {"SettingTab", "RateUsTab", "RateUsFirstTab", "PopUpTab", "CreditsTab", "ExitTab"};

class SidePanelTest : public GameFixture {
 protected:
  // The panels of templates/panels.json, with listeners on the audio object, the shop and the
  // run controller's object.
  void MakeMenu(int gamesPlayed = 0, int rateClick = 0) {
    Store().SetInt("GamePlayed", gamesPlayed);
    Store().SetInt("RateClick", rateClick);
    InstallAnimation();
    SceneObject* root = GetScene().Clone("templates/panels.json", {});
    ASSERT_NE(root, nullptr);
    menu_ = root->Get<MenuManager>();
    root->Add<BackKey>().MenuManager.Set(root);
    sounds_ = &Object("Sounds").Add<Listener>();
    shop_ = &Object("Shop").Add<Listener>();
    links_ = &Create("GameManager").Add<Listener>();
    services_ = &engine_->AddService(std::make_unique<GameServices>());
    ads_ = &static_cast<HouseAds&>(engine_->AddService<AdService>(std::make_unique<HouseAds>(*engine_, AdMode::Normal)));
    Frames(1);
  }
  SceneObject& Object(const std::string& path) { return *GetScene().FindByPath("Menu/" + path); }
  bool Up(const std::string& path) { return Object(path).ActiveSelf(); }
  const std::string& State(const std::string& path) { return Object(path).Get<Animator>()->CurrentState(); }
  // The settings tab that shows, or "" when none does (or more than one).
  std::string Tab() {
    std::string shown;
    for (const char* tab : kTabs)
      if (Up(std::string("Setting/") + tab)) shown += tab;
    return shown;
  }
  void PressBack() {
    engine_->GetInput().SetKey(Key::Escape, true);
    engine_->GetInput().SetKey(Key::Escape, false);
    Frames(1);
  }

  MenuManager* menu_ = nullptr;
  Listener* sounds_ = nullptr;
  Listener* shop_ = nullptr;
  Listener* links_ = nullptr;
  GameServices* services_ = nullptr;
  HouseAds* ads_ = nullptr;
};

// The burger shop and the store slide in with "Come", out with "Out", and are put away 0.3 s
// later; the store tells the shop as it opens and closes.
TEST_F(SidePanelTest, BurgerShopAndStoreSlideInAndOutAndArePutAway) {
  const struct {
    const char* panel;
    void (MenuManager::*enter)();
    void (MenuManager::*exit)();
    int shopMessages;
  } cases[] = {{"BurgerShop", &MenuManager::BurgerShopEnter, &MenuManager::BurgerShopExit, 0},
               {"Store", &MenuManager::StoreEnter, &MenuManager::StoreExit, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.panel);
    Boot();
    MakeMenu();
    (menu_->*c.enter)();
    EXPECT_TRUE(Up(c.panel));
    EXPECT_EQ(State(c.panel), "Come");
    EXPECT_EQ(shop_->Count("StoreOpen"), c.shopMessages);
    (menu_->*c.exit)();
    EXPECT_EQ(State(c.panel), "Out");
    EXPECT_EQ(shop_->Count("StoreClose"), c.shopMessages);
    Seconds(0.25f);
    EXPECT_TRUE(Up(c.panel)) << "still sliding out";
    Seconds(0.1f);
    EXPECT_FALSE(Up(c.panel));
    EXPECT_EQ(sounds_->Count("ButtonClick"), 2);

    // Entered again while it slides out, it stays up instead of vanishing under the player's finger.
    (menu_->*c.enter)();
    (menu_->*c.exit)();
    Seconds(0.1f);
    (menu_->*c.enter)();
    Seconds(1);
    EXPECT_TRUE(Up(c.panel));
    EXPECT_EQ(State(c.panel), "Come");
  }
}

TEST_F(SidePanelTest, EachTypeOpensItsTabAndAnyOtherKeepsTheLastOne) {
  MakeMenu();
  const struct {
    int type;
    const char* tab;
  } cases[] = {{0, "SettingTab"}, {1, "RateUsTab"}, {2, "RateUsFirstTab"}, {3, "PopUpTab"}, {4, "ExitTab"},
               {7, "ExitTab"}, {-1, "ExitTab"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    menu_->SettingEnter(c.type);
    EXPECT_TRUE(Up("Setting"));
    EXPECT_EQ(State("Setting"), "Come");
    EXPECT_EQ(Tab(), c.tab);
    menu_->SettingExit();
    Seconds(0.35f);
    EXPECT_FALSE(Up("Setting"));
  }
  menu_->SettingEnter(0);
  menu_->GoToCridits();
  EXPECT_EQ(Tab(), "CreditsTab");
  menu_->SettingExit();
  Seconds(0.35f);
  menu_->SettingEnter(7);
  EXPECT_EQ(Tab(), "CreditsTab") << "the tab shown last";
}

// While the panel is up or closing, a second opening changes nothing and makes no sound; only the
// panel's own buttons move between tabs, silently.
TEST_F(SidePanelTest, TheSettingsPanelIgnoresOpeningWhileUpOrClosing) {
  MakeMenu();
  menu_->SettingEnter(0);
  ASSERT_EQ(sounds_->Count("ButtonClick"), 1);
  menu_->SettingEnter(4);
  EXPECT_EQ(Tab(), "SettingTab");
  menu_->GoToRate();
  EXPECT_EQ(Tab(), "RateUsTab");
  menu_->GoToExit();
  EXPECT_EQ(Tab(), "ExitTab");
  menu_->GoToSetting();
  EXPECT_EQ(Tab(), "SettingTab");
  EXPECT_EQ(sounds_->Count("ButtonClick"), 1);

  menu_->SettingExit();
  Seconds(0.2f);
  menu_->SettingEnter(1);
  EXPECT_EQ(State("Setting"), "Out") << "closing";
  Seconds(0.15f);
  EXPECT_FALSE(Up("Setting"));
  menu_->SettingEnter(1);
  EXPECT_EQ(Tab(), "RateUsTab") << "closed: it opens again";
}

TEST_F(SidePanelTest, RatingStoresTheClickOpensTheRatingPageAndCloses) {
  MakeMenu();
  menu_->SettingEnter(1);
  menu_->RateUs();
  EXPECT_EQ(Store().GetInt("RateClick"), 1);
  EXPECT_EQ(links_->heard, std::vector<std::string>{"OpenURL 0"});
  EXPECT_EQ(State("Setting"), "Out");
  EXPECT_EQ(sounds_->Count("ButtonClick"), 3) << "the opening, the rate button and the closing";
}

// A rating prompt greets the player at the fourth game, and the rate-us tab at the 16th, 34th and
// 61st, until the player has rated: then neither asks again.
TEST_F(SidePanelTest, TheRatingPromptsComeAtTheirGamesUntilThePlayerRates) {
  const struct {
    int played, rateClick;
    const char* tab;
  } cases[] = {{0, 0, ""},   {3, 0, "RateUsFirstTab"}, {3, 1, ""}, {15, 0, "RateUsTab"},
               {33, 0, "RateUsTab"}, {60, 0, "RateUsTab"}, {15, 1, ""}, {60, 1, ""}, {16, 0, ""}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.played << " games, rated " << c.rateClick);
    Boot();
    MakeMenu(c.played, c.rateClick);
    EXPECT_EQ(Tab(), c.tab);
    EXPECT_EQ(Up("Setting"), *c.tab != '\0');
  }
}

// The back key closes what lies on top: pause in a run and resume a pause, close a panel or step
// back to the settings tab, or ask to leave; nothing while the game-over screen or the exit
// confirmation is up, or while the settings panel is closing.
TEST_F(SidePanelTest, TheBackKeyInEachStateOfTheGame) {
  enum class Then { AskToLeave, Pause, Resume, Nothing, CloseShop, CloseSettings, BackToSettings, CloseView, CloseAd };
  const struct {
    const char* state;
    std::function<void(MenuManager&)> setUp;
    Then then;
  } cases[] = {
      {"main menu", [](MenuManager&) {}, Then::AskToLeave},
      {"in a run", [](MenuManager&) { GameManager::Enable = true; }, Then::Pause},
      {"paused", [](MenuManager& m) { GameManager::Enable = true; m.Pause(); }, Then::Resume},
      {"game over", [](MenuManager&) { GameManager::Enable = GameManager::InGameOver = true; }, Then::Nothing},
      {"exit confirmation up", [](MenuManager& m) { m.SettingEnter(4); }, Then::Nothing},
      {"exit confirmation closing", [](MenuManager& m) { m.SettingEnter(4); m.SettingExit(); }, Then::Nothing},
      {"settings closing", [](MenuManager& m) { m.SettingEnter(0); m.SettingExit(); }, Then::Nothing},
      {"settings up", [](MenuManager& m) { m.SettingEnter(0); }, Then::CloseSettings},
      {"rate-us prompt", [](MenuManager& m) { m.SettingEnter(1); }, Then::CloseSettings},
      {"first rating prompt", [](MenuManager& m) { m.SettingEnter(2); }, Then::CloseSettings},
      {"credits", [](MenuManager& m) { m.SettingEnter(0); m.GoToCridits(); }, Then::BackToSettings},
      {"rating from the settings", [](MenuManager& m) { m.SettingEnter(0); m.GoToRate(); }, Then::BackToSettings},
      {"burger shop up", [](MenuManager& m) { m.BurgerShopEnter(); }, Then::CloseShop},
      {"burger shop over the store", [](MenuManager& m) { m.StoreEnter(); m.BurgerShopEnter(); }, Then::CloseShop},
      {"achievements over the burger shop", [this](MenuManager& m) { m.BurgerShopEnter(); services_->ShowAchievements(); },
       Then::CloseView},
      {"best runs over a run", [this](MenuManager&) { GameManager::Enable = true; services_->ShowLeaderboard("b"); },
       Then::CloseView},
      {"an interstitial over the main menu", [this](MenuManager&) { Seconds(2.1f); ads_->ShowInterstitial(); },
       Then::CloseAd},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.state);
    Boot();
    MakeMenu();
    c.setUp(*menu_);
    const std::string tab = Tab();
    const int clicks = sounds_->Count("ButtonClick");
    PressBack();
    EXPECT_EQ(engine_->Time().timeScale == 0, c.then == Then::Pause);
    EXPECT_EQ(Up("Pause"), c.then == Then::Pause);
    if (c.then == Then::CloseSettings) {
      EXPECT_EQ(State("Setting"), "Out");
      EXPECT_EQ(Tab(), tab);
    }
    if (c.then == Then::BackToSettings) {
      EXPECT_EQ(Tab(), "SettingTab");
      EXPECT_EQ(State("Setting"), "Come");
    }
    if (c.then == Then::AskToLeave) {
      EXPECT_EQ(Tab(), "ExitTab");
    }
    if (c.then == Then::CloseAd) {
      EXPECT_EQ(ads_->Screen().fullScreen, AdScreen::FullScreen::None);
      EXPECT_EQ(Tab(), tab) << "the menu beneath hears nothing";
    }
    if (c.then == Then::CloseView) {
      EXPECT_EQ(services_->View().open, GameServicesView::Open::None);
      EXPECT_EQ(Tab(), tab);
      EXPECT_NE(State("BurgerShop"), "Out") << "the panel under the view stays";
    }
    if (c.then == Then::Nothing) {
      EXPECT_EQ(Tab(), tab);
      EXPECT_EQ(sounds_->Count("ButtonClick"), clicks);
    }
    if (c.then == Then::CloseShop) {
      EXPECT_EQ(State("BurgerShop"), "Out");
      EXPECT_FALSE(Up("Setting"));
      EXPECT_NE(State("Store"), "Out") << "the store beneath stays";
    }
  }
}

// Leaving from the exit confirmation ends the game cleanly: what was stored is on disk.
TEST_F(SidePanelTest, QuittingEndsTheGameWithItsDataSaved) {
  InstallSystem(Platform::Desktop);
  MakeMenu();
  Store().SetInt(keys::kWallet, 321);
  menu_->SettingEnter(4);
  menu_->ExitGame();
  EXPECT_TRUE(engine_->QuitRequested());
  engine_->Shutdown();
  SettingsStore reopened(dir_.string());
  EXPECT_EQ(reopened.GetInt(keys::kWallet), 321);
}

TEST(GiftTimer, AFreeGiftIsDueAfterTheWaitOfItsStep) {
  const DateTime now{2026, 12, 23, 17, 0, 0};
  const struct {
    int gifts;
    const char* last;
    bool due;
  } cases[] = {
      {0, "12/23/2026 5:00:00 PM", true},   {0, "not a date", true},
      {1, "12/23/2026 4:58:00 PM", false},  {1, "12/23/2026 4:57:59 PM", true},
      {2, "12/23/2026 4:55:00 PM", false},  {2, "12/23/2026 4:54:59 PM", true},
      {3, "12/23/2026 4:45:00 PM", false},  {3, "12/23/2026 4:44:59 PM", true},
      {4, "12/23/2026 11:00:00 AM", false}, {7, "12/23/2026 11:00:00 AM", false},
      {7, "12/23/2026 10:59:59 AM", true},  {7, "10/10/2010 12:10:10 AM", true},
      {3, "12/23/2026 6:00:00 PM", true},   {4, "12/23/2026 6:00:00 PM", false},  // an hour ahead counts as an hour
      {-1, "10/10/2010 12:10:10 AM", false}, {1, "", false}, {1, "13/45/2026 9:00:00 PM", false},
  };
  for (auto& c : cases) EXPECT_EQ(FreeGiftDue(ShopTable(), c.gifts, c.last, now), c.due) << c.gifts << " gifts, last " << c.last;
}

}  // namespace
}  // namespace fc::gametest
