/*
 * Looks up the saved character selection in the catalogue to get a creature's look, with plain in
 * place of granny for anything but a dog.
 */
#include "game/creatures/CreatureLooks.h"

#include "game/core/GameDataManager.h"
#include "platform/core/Engine.h"

namespace fc {

CreatureLook CreatureLookFor(Engine& engine, CreatureKind kind) {
  const int selected = GameDataManager(engine).GetData("PlayerSelect");
  const CreatureLook look = CharacterCatalogue::Of(engine).At(selected).creatureLook;
  if (look == CreatureLook::Granny && kind != CreatureKind::Dog) return CreatureLook::Plain;
  return look;
}

}  // namespace fc
