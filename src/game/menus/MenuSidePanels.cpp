// The operations of MenuManager that serve the panels beside the run: the burger shop, the store,
// the settings panel and its tabs, rating, quitting, the gift buttons and the tip line.
#include "game/menus/MenuManager.h"

#include <algorithm>
#include <utility>

#include "game/core/SettingsKeys.h"
#include "game/menus/GiftTimer.h"
#include "game/menus/Tips.h"
#include "game/shop/ShopTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/services/System.h"
#include "platform/ui/UiText.h"

namespace fc {

// Gives 1 when a free spin is due and 0 otherwise, worked out afresh on each call from the saved
// spins, the saved time and the local clock.
int MenuManager::CalculateGiftTime() {
  return FreeGiftDue(ShopTable::Of(GetEngine()), DataManager.GetData(keys::kCharacterGift),
                     DataManager.GetText(keys::kLastTimePlayed), LocalNow())
             ? 1
             : 0;
}

void MenuManager::ResetGiftButtons() {
  ShowSpinPrice();
  SetGiftButtons();
}

void MenuManager::BurgersMissing(int missing) { burgersMissing_ = std::max(0, missing); }

void MenuManager::BurgerShopEnter() {
  const int missing = std::exchange(burgersMissing_, 0);
  if (UiText* label = BurgersMissingText.Get()) {
    if (burgersMissingFormat_.empty()) burgersMissingFormat_ = label->text;
    std::string text = burgersMissingFormat_;
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(missing));
    label->SetText(text);
    label->Object().SetActive(missing > 0);
  }
  // It comes up over the shop or the gift machine that asked for it, whose order in the scene
  // would draw them over it.
  if (SceneObject* holder = BurgerShopMenuHolder.Get()) holder->RaiseAboveSiblings();
  BurgerShopPanel.Enter();
  SendSound("ButtonClick");
}

void MenuManager::BurgerShopExit() {
  BurgerShopPanel.Exit(BurgerShopClose());
  SendSound("ButtonClick");
}

Sequence MenuManager::BurgerShopClose() { return BurgerShopPanel.Close(); }

void MenuManager::StoreEnter() {
  StorePanel.Enter();
  if (SceneObject* shop = StoreSystem.Get()) SendMessage(*shop, "StoreOpen");
  SendSound("ButtonClick");
}

void MenuManager::StoreExit() {
  // This message goes to the shop object; the StoreClose method below is separate and only closes
  // the panel.
  if (SceneObject* shop = StoreSystem.Get()) SendMessage(*shop, "StoreClose");
  StorePanel.Exit(StoreClose());
  SendSound("ButtonClick");
}

Sequence MenuManager::StoreClose() { return StorePanel.Close(); }

bool MenuManager::CloseBurgerShop() {
  if (!BurgerShopPanel.IsOpen()) return false;
  BurgerShopExit();
  return true;
}

bool MenuManager::CloseStore() {
  if (!StorePanel.IsOpen()) return false;
  StoreExit();
  return true;
}

bool MenuManager::BackInSettings() {
  if (!SettingActive) return false;
  const auto shown = [](const ObjectRef& tab) {
    const SceneObject* o = tab.Get();
    return o && o->ActiveSelf();
  };
  // Closing, or asking to leave: the prompt is answered with its buttons, so that a back key
  // pressed twice neither quits nor waves the question away unread.
  if (!SettingPanel.IsOpen() || shown(ExitTabMenu)) return true;
  if (shown(CriditsTabMenu) || (shown(RateUsTabMenu) && rateFromSettings_))
    GoToSetting();
  else
    SettingExit();
  return true;
}

// Compares the objects and not the references. If the tab's own object is missing, all the others
// are switched off and none is shown.
void MenuManager::ShowOnlyTab(const ObjectRef& tab) {
  for (const ObjectRef* t : {&SettingTabMenu, &RateUsTabMenu, &RateUsFirstTabMenu, &PopUpTabMenu, &CriditsTabMenu,
                             &ExitTabMenu})
    SetActive(*t, t->Get() == tab.Get());
}

void MenuManager::SettingEnter(int type) {
  // Up or still closing: a second opening changes nothing, so the tab can be changed only from
  // inside the panel.
  if (SettingActive) return;
  SettingActive = true;
  rateFromSettings_ = false;
  SendSound("ButtonClick");
  const std::array<const ObjectRef*, 5> tabs = {&SettingTabMenu, &RateUsTabMenu, &RateUsFirstTabMenu, &PopUpTabMenu,
                                                &ExitTabMenu};
  if (type >= 0 && type < static_cast<int>(tabs.size())) ShowOnlyTab(*tabs[type]);
  SettingPanel.Enter();
}

void MenuManager::SettingExit() {
  SendSound("ButtonClick");
  SettingPanel.Exit(SettingClose());
}

// SettingActive may fall only once the panel has closed; any sooner, and SettingEnter would accept
// an opening during the close.
Sequence MenuManager::SettingClose() {
  co_await SettingPanel.Close();
  SettingActive = false;
}

void MenuManager::GoToRate() {
  ShowOnlyTab(RateUsTabMenu);
  rateFromSettings_ = true;
}
void MenuManager::GoToCridits() { ShowOnlyTab(CriditsTabMenu); }
void MenuManager::GoToExit() { ShowOnlyTab(ExitTabMenu); }
void MenuManager::GoToSetting() { ShowOnlyTab(SettingTabMenu); }

// Without a System service the engine is asked to quit directly.
void MenuManager::ExitGame() {
  if (System* system = GetEngine().GetService<System>()) system->Quit();
  else GetEngine().RequestQuit();
}

void MenuManager::RateUs() {
  SendSound("ButtonClick");
  if (SceneObject* controller = GetScene().FindByName("GameManager")) SendMessage(*controller, "OpenURL", 0);
  // Stops Activation from opening the rating tab at 15, 33 and 60 games.
  DataManager.SetData(keys::kRateClick, 1);
  SettingExit();
}

void MenuManager::setTip() {
  const std::vector<std::string>& tips = Tips::Of(GetEngine()).All();
  // The index relies on Range leaving out its upper bound. With no tips the label keeps its text.
  if (!tips.empty()) SetText(Tip.Get(), tips[GetEngine().Rng().Range(0, static_cast<int>(tips.size()))]);
}

}  // namespace fc
