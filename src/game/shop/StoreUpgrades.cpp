// The power-up page of the shop: shield, turbo and magnet stock, and their upgrade levels.
#include <array>

#include "game/core/SettingsKeys.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"

namespace fc {
namespace {

constexpr Color kReachedMark{1, 0.39f, 0, 1};
constexpr Color kOpenMark{1, 1, 1, 1};

// The position in this array is the upgrade type. Upgrade and RefreshUpgrade index it with the
// same number that picks the lines, buttons and prices, so shield, turbo, magnet must keep this
// order everywhere.
constexpr std::array<std::string_view, 3> kUpgradeKeys = {keys::kShieldUpgrade, keys::kTurboUpgrade,
                                                          keys::kMagnetUpgrade};

}  // namespace

void StoreSystem::ShowStock(std::string_view key, int cap, const ComponentRef<UiText>& label) {
  if (UiText* text = label.Get()) text->SetText(std::to_string(DataManager.GetData(key)) + "/" + std::to_string(cap));
}

// A refusal always sounds, but the burger shop opens only when the wallet is short of the price.
// Asking for more of a full stock with enough burgers gives just the sound.
void StoreSystem::Refuse(int price) {
  Sound("NoMoney");
  if (DataManager.GetBurgar() < price) OpenBurgerShop(price);
}

// The shortfall goes out ahead of the enter message: at a price of 500 with 320 burgers in the
// wallet, the menu is told 180.
void StoreSystem::OpenBurgerShop(int price) {
  if (SceneObject* menu = MenuManager.Get()) SendMessage(*menu, "BurgersMissing", price - DataManager.GetBurgar());
  Send(MenuManager, "BurgerShopEnter");
}

// The stock increment is handed to Spend as a callback, and a false from Spend counts as a refusal
// like a short wallet or a full stock. The label is redrawn either way.
bool StoreSystem::AddStock(std::string_view key, int price, int cap, const ComponentRef<UiText>& label) {
  const bool tooFew = DataManager.GetBurgar() < price;
  const bool bought = !tooFew && DataManager.GetData(key) < cap &&
                      DataManager.Spend(price, [&] { DataManager.SetData(key, DataManager.GetData(key) + 1); });
  if (!bought) Refuse(price);
  ShowStock(key, cap, label);
  return bought;
}

void StoreSystem::AddShield() {
  const StockGood& shield = ShopTable::Of(GetEngine()).shield;
  if (AddStock(keys::kShieldNumber, shield.price, shield.cap, ShieldNumberText)) Sound("AddPowerup");
}

void StoreSystem::AddTurbo() {
  const StockGood& turbo = ShopTable::Of(GetEngine()).turbo;
  if (AddStock(keys::kTurboNumber, turbo.price, turbo.cap, TurboNumberText)) Sound("AddPowerup");
}

void StoreSystem::AddMagnet() {
  const StockGood& magnet = ShopTable::Of(GetEngine()).magnet;
  if (!AddStock(keys::kMagnetNumber, magnet.price, magnet.cap, MagnetNumberText)) return;
  Send(_Player, "SetMagnet");
  Sound("AddPowerup");
}

// An unknown type is ignored silently. The price comes from the level held before the purchase,
// and that same level plus one is what gets stored.
void StoreSystem::Upgrade(int type) {
  if (type < 0 || type >= static_cast<int>(kUpgradeKeys.size())) return;
  const ShopTable& shop = ShopTable::Of(GetEngine());
  const std::string_view key = kUpgradeKeys[type];
  const int level = DataManager.GetData(key);
  const int price = shop.UpgradePrice(level);
  const bool tooFew = DataManager.GetBurgar() < price;
  if (tooFew || level >= shop.maxUpgradeLevel || level < 0 ||
      !DataManager.Spend(price, [&] { DataManager.SetData(key, level + 1); })) {
    Refuse(price);
    return;
  }
  RefreshUpgrade(type);
  if (type == kMagnet) Send(_Player, "SetMagnet");
  Sound("AddPowerup");
}

void StoreSystem::RefreshUpgrade(int type) {
  if (type < 0 || type >= static_cast<int>(kUpgradeKeys.size())) return;
  const ShopTable& shop = ShopTable::Of(GetEngine());
  const int level = DataManager.GetData(kUpgradeKeys[type]);
  const std::array<const std::vector<ComponentRef<UiImage>>*, 3> lines = {&ShieldLine, &TurboLine, &MagnetLine};
  const std::array<const ObjectRef*, 3> buttons = {&ShieldUpBTN, &TurboUpBTN, &MagnetUpBTN};
  const std::vector<ComponentRef<UiImage>>& marks = *lines[type];
  // The level counts lit marks from the start of the list: at level 2, marks 0 and 1 are lit and
  // the rest stay open.
  for (size_t i = 0; i < marks.size(); ++i)
    if (UiImage* mark = marks[i].Get()) mark->color = static_cast<int>(i) < level ? kReachedMark : kOpenMark;
  if (SceneObject* button = buttons[type]->Get()) button->SetActive(level < shop.maxUpgradeLevel);
  // The price list may hold fewer labels than there are upgrade types, so its size is checked
  // first.
  if (static_cast<size_t>(type) < UpgradePrices.size())
    if (UiText* price = UpgradePrices[type].Get()) price->SetText(std::to_string(shop.UpgradePrice(level)));
}

}  // namespace fc
