#include "game/Modules.h"

#include "game/core/GameManager.h"
#include "game/core/Startup.h"
#include "game/menus/MenuManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/MyPlayer.h"
#include "game/world/MapGenerator.h"
#include "game/world/ModeManager.h"
#include "platform/core/Engine.h"

namespace fc {

void RegisterGameComponents(Engine& engine) {
  ComponentRegistry& r = engine.Components();
  r.Register<Startup>();
  r.Register<StartupCanvas>();
  r.Register<LoadingText>();
  r.Register<GameManager>();
  r.Register<MyPlayer>();
  r.Register<CameraFollow>();
  r.Register<MapGenerator>();
  r.Register<ModeManager>();
  r.Register<MenuManager>();
  GameManager::RegisterStatics();
  MyPlayer::RegisterStatics();
  ModeManager::RegisterStatics();
}

}  // namespace fc
