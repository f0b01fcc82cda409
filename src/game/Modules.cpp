/*
 * Gives the engine the game's component classes, class-wide values and content tables. main calls
 * both functions after the platform services are installed and before the first scene is loaded.
 * Each table is read from a JSON file of its own and handed to the engine as a service; the
 * character and style tables are first checked against each other.
 */
#include "game/Modules.h"

#include <memory>

#include "game/audio/AudioManager.h"
#include "game/core/CharacterCatalogue.h"
#include "game/core/RunTuning.h"
#include "game/run/GameManager.h"
#include "game/core/Startup.h"
#include "game/creatures/Bird1.h"
#include "game/creatures/BirdPoo.h"
#include "game/creatures/BirdShit.h"
#include "game/creatures/BirdWalk.h"
#include "game/creatures/Box.h"
#include "game/creatures/Cat.h"
#include "game/creatures/Dog.h"
#include "game/creatures/Piston.h"
#include "game/ghost/GhostSwitch.h"
#include "game/menus/BackKey.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Tips.h"
#include "game/online/AchievementTable.h"
#include "game/online/AdManager.h"
#include "game/online/AchievmentManager.h"
#include "game/online/BannerHandler.h"
#include "game/online/IPCheck.h"
#include "game/online/RollingBox.h"
#include "game/online/TeskSocial.h"
#include "game/player/CameraFollow.h"
#include "game/player/Magnet.h"
#include "game/player/MyPlayer.h"
#include "game/player/PowerTrail.h"
#include "game/player/PowerUpTuning.h"
#include "game/player/PowerupPickup.h"
#include "game/player/Shield.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "game/shop/WalletLabel.h"
#include "game/world/FloorText.h"
#include "game/world/FxManager.h"
#include "game/world/MapGenerator.h"
#include "game/world/ModeManager.h"
#include "game/world/ObjectDestroyer.h"
#include "game/world/StyleTable.h"
#include "game/world/UVScroller_Random.h"
#include "game/world/UVScroller_xy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/diagnostics/RemoveAfter.h"

namespace fc {

void RegisterGameComponents(Engine& engine) {
  // A reference, so the calls below fill the engine's own registry. Each names just a type and
  // passes no instance.
  ComponentRegistry& r = engine.Components();
  r.Register<Startup>();
  r.Register<StartupCanvas>();
  r.Register<LoadingText>();
  r.Register<GameManager>();
  r.Register<MyPlayer>();
  r.Register<CameraFollow>();
  r.Register<Magnet>();
  r.Register<Shield>();
  r.Register<PowerTrail>();
  r.Register<ShieldPowerup>();
  r.Register<TurboPowerup>();
  r.Register<MapGenerator>();
  r.Register<ModeManager>();
  r.Register<MenuManager>();
  r.Register<BackKey>();
  r.Register<GhostSwitch>();
  r.Register<AudioManager>();
  r.Register<StoreSystem>();
  r.Register<WalletLabel>();
  r.Register<IPCheck>();
  r.Register<RollingBox>();
  r.Register<TeskSocial>();
  r.Register<AchievmentManager>();
  r.Register<FxManager>();
  // The effect templates remove themselves when played out.
  r.Register<RemoveAfter>();
  r.Register<FloorText>();
  r.Register<ObjectDestroyer>();
  r.Register<UVScroller_xy>();
  r.Register<UVScroller_Random>();
  r.Register<Dog>();
  r.Register<Cat>();
  r.Register<Bird1>();
  r.Register<BirdPoo>();
  r.Register<BirdShit>();
  r.Register<BirdWalk>();
  r.Register<Piston>();
  r.Register<Box>();
  r.Register<AdManager>();
  r.Register<BannerHandler>();
  // These take neither the engine nor the registry: they are static calls about values that belong
  // to the class, not to one object.
  GameManager::RegisterStatics();
  MyPlayer::RegisterStatics();
  ModeManager::RegisterStatics();
}

// `directory` comes without a trailing slash, since each file name is added with its own. Nothing
// is returned, so the caller cannot tell from this call whether a table had problems.
void LoadGameContent(Engine& engine, const std::string& directory) {
  const std::string charactersFile = directory + "/characters.json";
  // Characters and styles stay in local pointers at first, because the check below needs both
  // tables at once.
  auto characters = std::make_unique<CharacterCatalogue>(CharacterCatalogue::Load(charactersFile));
  auto styles = std::make_unique<StyleTable>(StyleTable::Load(directory + "/styles.json"));
  // Each character's style must exist in the style table. If character 2 asks for style 9 and the
  // table has none, one error names the file, the 2 and the 9. The loop goes on, so a single start
  // reports every such character, and it changes nothing in either table.
  for (int n = 0; n < characters->Count(); ++n)
    if (!styles->Get(characters->At(n).style))
      LogError("{}: character {} has style {}, which styles.json does not give; it gets style 0", charactersFile, n,
               characters->At(n).style);
  // The move leaves the local pointer null, so any check that reads these two tables has to come
  // before this line.
  engine.AddService(std::move(characters));
  engine.AddService(std::move(styles));
  // Nothing here compares the remaining tables with one another, so each goes to the engine as
  // soon as it is read.
  engine.AddService(std::make_unique<PowerUpTuning>(PowerUpTuning::Load(directory + "/powerups.json")));
  engine.AddService(std::make_unique<ShopTable>(ShopTable::Load(directory + "/shop.json")));
  engine.AddService(std::make_unique<RunTuning>(RunTuning::Load(directory + "/run.json")));
  engine.AddService(std::make_unique<Tips>(Tips::Load(directory + "/tips.json")));
  engine.AddService(std::make_unique<AchievementTable>(AchievementTable::Load(directory + "/achievements.json")));
}

}  // namespace fc
