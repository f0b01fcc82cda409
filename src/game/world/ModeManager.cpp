#include "game/world/ModeManager.h"

#include "game/core/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {
namespace {

struct StyleRow {
  int style;
  std::vector<int> filters;
  std::vector<int> particles;
  int sky;   // index into SkyTextures, -1: hidden
  int wall;  // index into WallTextures
};

// The look each character brings; characters not listed keep style 0.
StyleRow RowFor(int character) {
  switch (character) {
    case 1: case 15: return {11, {}, {3}, 4, 0};
    case 2: case 25: return {1, {}, {0}, -1, 0};
    case 3: case 12: return {10, {}, {}, -1, 0};
    case 4: case 8: return {9, {1}, {}, -1, 0};
    case 5: case 18: return {2, {}, {0}, -1, 0};
    case 9: case 24: return {6, {}, {}, 0, 1};
    case 10: case 19: case 28: case 30: case 32: return {7, {}, {}, 1, 2};
    case 11: case 20: case 27: return {8, {}, {}, 2, 0};
    case 14: case 31: return {4, {3}, {}, -1, 0};
    case 16: case 22: case 29: return {3, {2}, {1}, -1, 0};
    case 26: case 33: return {12, {}, {}, 3, 3};
    default: return {0, {}, {}, -1, 0};
  }
}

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
  SetWallTexture(0);
  const StyleRow row = RowFor(GameDataManager(GetEngine()).GetData("PlayerSelect"));
  Style = row.style;
  for (int f : row.filters) SetActiveAt(Filters, f, true);
  for (int p : row.particles) SetActiveAt(Particles, p, true);
  if (row.sky >= 0 && row.sky < static_cast<int>(SkyTextures.size())) {
    if (SceneObject* sky = CastomSky.Get()) sky->SetActive(true);
    if (CastomSkyTexture) CastomSkyTexture->SetSprite(SkyTextures[row.sky].path);
  }
  if (row.wall != 0) SetWallTexture(row.wall);
}

}  // namespace fc
