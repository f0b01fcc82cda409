#include "game/Modules.h"

#include "core/GameManager.h"
#include "core/Startup.h"
#include "platform/core/Engine.h"
#include "player/CameraFollow.h"
#include "player/MyPlayer.h"
#include "ui/MenuManager.h"
#include "world/MapGenerator.h"
#include "world/ModeManager.h"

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
