#include "game/menus/BackKey.h"

#include "game/core/RunState.h"
#include "game/menus/MenuManager.h"
#include "game/shop/StoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/GameServices.h"

namespace fc {

void BackKey::Update() {
  if (!GetEngine().GetInput().KeyDown(Key::Escape)) return;
  // A full-screen ad lies over everything, then the achievements and best-runs views; the key is
  // theirs alone while one is up.
  if (AdService* ads = GetEngine().GetService<AdService>(); ads && ads->TakeBackKey()) return;
  if (GameServices* services = GetEngine().GetService<GameServices>();
      services && services->View().open != GameServicesView::Open::None) {
    services->CloseView();
    return;
  }
  SceneObject* holder = MenuManager.Get();
  fc::MenuManager* menu = holder ? holder->Get<fc::MenuManager>() : nullptr;
  if (!menu) return;
  // The panels from the top down: the burger shop comes up over whichever panel asked for it,
  // the gift machine over the shop.
  if (menu->CloseBurgerShop()) return;
  SceneObject* shopHolder = menu->StoreSystem.Get();
  if (fc::StoreSystem* shop = shopHolder ? shopHolder->Get<fc::StoreSystem>() : nullptr; shop && shop->GiftShopUp()) {
    // It cannot be left while the reel turns.
    if (!shop->Spinning()) shop->GiftShopExit();
    return;
  }
  if (menu->CloseStore() || menu->BackInSettings()) return;
  if (RunState::Enable) {
    if (menu->PauseShown()) {
      menu->StartSequence(menu->Resume());
    } else if (!RunState::InGameOver) {
      menu->Pause();
    }
  } else {
    menu->SettingEnter(fc::MenuManager::kExitTab);
  }
}

}  // namespace fc
