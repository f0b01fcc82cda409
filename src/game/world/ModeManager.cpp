/*
 * Applies the selected character's style to the scene. OnActivate caches the custom sky's
 * renderer, then SetMode clears the old look through RestartMode, finds the character and its
 * style, and switches on what that style lists. Style is static, so MapGenerator can read the
 * result without a reference to this component.
 */
#include "game/world/ModeManager.h"

#include "game/core/CharacterCatalogue.h"
#include "game/core/GameDataManager.h"
#include "game/core/SettingsKeys.h"
#include "game/world/StyleTable.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {
namespace {

// An index outside the list, or a reference that resolves to nothing, is passed over, so a style
// may name effects this scene does not have.
void SetActiveAt(const std::vector<ObjectRef>& list, int index, bool active) {
  if (index >= 0 && index < static_cast<int>(list.size()))
    if (SceneObject* o = list[index].Get()) o->SetActive(active);
}

}  // namespace

int ModeManager::Style = 0;

void ModeManager::RegisterStatics() { StaticValues::Instance().Register("ModeManager.Style", &Style); }

void ModeManager::Fields(FieldVisitor& v) {
  v("Filters", Filters);
  v("Particles", Particles);
  v("CastomSky", CastomSky);
  v("SkyTextures", SkyTextures);
  v("WallMaterial", WallMaterial);
  v("WallTextures", WallTextures);
}

const MessageTable& ModeManager::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("SetMode", &ModeManager::SetMode)
                                        .On("RestartMode", &ModeManager::RestartMode);
  return table;
}

void ModeManager::OnActivate() {
  // Comes before SetMode, which sets the sky's sprite through this pointer.
  if (SceneObject* sky = CastomSky.Get()) CastomSkyTexture = sky->Get<SpriteRenderer>();
  Style = 0;
  SetMode();
}

void ModeManager::RestartMode() {
  if (SceneObject* sky = CastomSky.Get()) sky->SetActive(false);
  for (size_t i = 0; i < Filters.size(); ++i) SetActiveAt(Filters, static_cast<int>(i), false);
  for (size_t i = 0; i < Particles.size(); ++i) SetActiveAt(Particles, static_cast<int>(i), false);
}

void ModeManager::SetWallTexture(int index) {
  Renderer* renderer = GetEngine().GetService<Renderer>();
  if (!renderer || WallMaterial.path.empty() || index >= static_cast<int>(WallTextures.size())) return;
  if (Material* material = renderer->Materials().Get(WallMaterial.path)) material->SetTexture(WallTextures[index].path);
}

void ModeManager::SetMode() {
  RestartMode();
  Style = 0;
  // RestartMode leaves the walls alone, so the shared material is put back to texture 0 here; a
  // style with wall 0 then needs no further call.
  SetWallTexture(0);
  const Character& character =
      CharacterCatalogue::Of(GetEngine()).At(GameDataManager(GetEngine()).GetData(keys::kPlayerSelect));
  const WorldStyle& style = StyleTable::Of(GetEngine()).Find(character.style);
  // Takes the number of the style found, not the one asked for: when Find falls back to style 0,
  // the decorations follow the same fallback as the effects.
  Style = style.number;
  for (int f : style.filters) SetActiveAt(Filters, f, true);
  for (int p : style.particles) SetActiveAt(Particles, p, true);
  if (style.sky && *style.sky < static_cast<int>(SkyTextures.size())) {
    if (SceneObject* sky = CastomSky.Get()) sky->SetActive(true);
    if (CastomSkyTexture) CastomSkyTexture->SetSprite(SkyTextures[*style.sky].path);
  }
  if (style.wall != 0) SetWallTexture(style.wall);
}

}  // namespace fc
