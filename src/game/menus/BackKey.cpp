#include "game/menus/BackKey.h"

#include "game/core/RunState.h"
#include "game/menus/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fc {

void BackKey::Update() {
  if (!GetEngine().GetInput().KeyDown(Key::Escape)) return;
  SceneObject* holder = MenuManager.Get();
  fc::MenuManager* menu = holder ? holder->Get<fc::MenuManager>() : nullptr;
  if (!menu) return;
  if (RunState::Enable) {
    if (!RunState::InGameOver) menu->Pause();
  } else if (!menu->CloseSidePanel()) {
    menu->SettingEnter(fc::MenuManager::kExitTab);
  }
}

}  // namespace fc
