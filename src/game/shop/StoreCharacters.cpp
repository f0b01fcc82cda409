// The character side of the shop: the icons of the strip, buying and selecting, and the
// random-character mode.
#include <vector>

#include "game/core/CharacterCatalogue.h"
#include "game/core/SettingsKeys.h"
#include "game/shop/StoreSystem.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {

constexpr Vec2 kIconSize{100, 100};
constexpr Vec2 kCursorIconSize{170, 170};
constexpr float kMaterialDelay = 0.3f;
constexpr float kRandomPickDelay = 0.03f;

void SetActive(const ObjectRef& ref, bool active) {
  if (SceneObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

// Character 0 counts as owned without any saved flag, and a negative number is never owned.
// Buying, selecting and drawing the icons all rely on this one test.
bool StoreSystem::Owned(int character) const {
  return character == 0 || (character > 0 && DataManager.GetData(keys::OwnedKey(character)) > 0);
}

// Only the icon sizes follow `type`. The name, price and buttons come from PlayerSelectNumber, so
// callers set that first.
void StoreSystem::ShowPlayerIcon(int type) {
  for (size_t n = 0; n < Players.size(); ++n)
    if (UiRect* icon = Players[n].Get()) icon->sizeDelta = static_cast<int>(n) == type ? kCursorIconSize : kIconSize;
  RefreshPlayer();
}

void StoreSystem::RefreshPlayer() {
  const int n = PlayerSelectNumber;
  const Character& character = CharacterCatalogue::Of(GetEngine()).At(n);
  if (UiText* name = PlayersNamesText.Get()) name->SetText(character.name);
  if (UiText* price = PlayersPrice.Get()) {
    price->SetText(std::to_string(character.price));
    price->Object().SetActive(!Owned(n));
  }
  SetActive(priceIcon, !Owned(n));
  const bool selected = DataManager.GetData(keys::kPlayerSelect) == n;
  SetActive(PlayersBuyBTN, !Owned(n));
  SetActive(PlayerSelected, Owned(n) && !selected);
  SetActive(inUseLabel, Owned(n) && selected);
}

void StoreSystem::SelectPlayer() {
  // Only an owned character can be chosen: the button shows for no other.
  if (!Owned(PlayerSelectNumber)) return;
  chosen_ = true;
  Sound("AddPowerup");
  DataManager.SetData(keys::kPlayerSelect, PlayerSelectNumber);
  RefreshPlayer();
  Send(_Player, "CharacterSelect");
  Send(MenuManager, "RestartMainMenuAnimate");
  Send(ModeManager, "SetMode");
}

void StoreSystem::BuyPlayer() {
  Sound("AddPowerup");
  BuyCharacter(PlayerSelectNumber);
}

void StoreSystem::BuyCharacter(int type) {
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(GetEngine());
  // Character 0 is never sold, and an owned one is not sold twice.
  if (type <= 0 || !catalogue.Has(type) || Owned(type)) return;
  const std::string id = keys::OwnedKey(type);
  if (!DataManager.Spend(catalogue.At(type).price, [&] { DataManager.SetData(id, 1); })) {
    Refuse(catalogue.At(type).price);
    return;
  }
  StartSequence(PlayerPurchased(id, type));
}

Sequence StoreSystem::PlayerPurchased(std::string id, int index) {
  if (!id.starts_with(keys::kOwnedPrefix)) co_return;
  // SelectPlayer takes no argument and works on the cursor, so the cursor moves to the bought
  // character first.
  PlayerSelectNumber = index;
  SelectPlayer();
  RefreshPlayer();
  co_await Wait(kMaterialDelay);
  RefreshMaterial();
}

void StoreSystem::RefreshMaterial() {
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(GetEngine());
  // Starts at 1 because character 0 is always owned and its icon never changes look.
  for (size_t n = 1; n < Players.size(); ++n) {
    UiRect* rect = Players[n].Get();
    UiImage* icon = rect ? rect->Object().Get<UiImage>() : nullptr;
    if (!icon) continue;
    const bool silhouette = catalogue.At(static_cast<int>(n)).silhouette;
    // An unowned silhouette character is blackened through `color`, any other is greyed through
    // the tint. Owning one restores the tint, and also the colour where it had been blackened.
    if (Owned(static_cast<int>(n))) {
      icon->SetTint(NormalMaterial);
      if (silhouette) icon->color = Color{1, 1, 1, 1};
    } else if (silhouette) {
      icon->color = Color{0, 0, 0, 1};
    } else {
      icon->SetTint(GrayMaterial);
    }
  }
}

void StoreSystem::ShowRandomMode() {
  const bool on = DataManager.GetData(keys::kRandomCharacter) == 1;
  if (UiImage* toggle = RandomCharacterBtn.Get(); toggle && RandomCharacterBtnTexture.size() > 1)
    toggle->SetSprite(RandomCharacterBtnTexture[on ? 1 : 0].path);
  if (UiText* label = RandomText.Get()) label->SetText(on ? "ON" : "OFF");
}

void StoreSystem::RandomCharacter() {
  // Any saved value other than 1 counts as off, so the first press turns the mode on.
  DataManager.SetData(keys::kRandomCharacter, DataManager.GetData(keys::kRandomCharacter) == 1 ? 0 : 1);
  ShowRandomMode();
  Sound("ButtonClick");
}

Sequence StoreSystem::SetRandomCharacter() {
  // The character just won at the gift machine stays for this visit.
  if (DataManager.GetData(keys::kGetGift) == 1) {
    DataManager.SetData(keys::kGetGift, 0);
    co_return;
  }
  co_await Wait(kRandomPickDelay);
  // A character the player bought, won or selected since the menu came up is their choice: the
  // late pick of the hinted visits must not swap it away.
  if (chosen_) co_return;
  std::vector<int> owned;
  for (int n = 1; n < CharacterCatalogue::Of(GetEngine()).Count(); ++n)
    if (Owned(n)) owned.push_back(n);
  PlayerSelectNumber = owned.empty() ? 0 : owned[GetEngine().Rng().Range(0, static_cast<int>(owned.size()))];
  SelectPlayer();
  RefreshPlayer();
  co_await Wait(kMaterialDelay);
  RefreshMaterial();
}

}  // namespace fc
