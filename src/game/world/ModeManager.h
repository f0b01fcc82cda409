#pragma once
// Turns the selected character into a look of the world: screen filters and particles on or
// off, a custom sky picture, the walls' texture, and the style number the level generator reads.
#include <vector>

#include "platform/core/Component.h"

namespace fc {

class SpriteRenderer;

class ModeManager : public Component {
 public:
  FC_COMPONENT(ModeManager)

  static int Style;
  static void RegisterStatics();

  std::vector<ObjectRef> Filters;
  std::vector<ObjectRef> Particles;
  ObjectRef CastomSky;
  std::vector<AssetPath> SkyTextures;
  AssetPath WallMaterial;  // the material file every wall draws with
  std::vector<AssetPath> WallTextures;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnActivate() override;

  virtual void SetMode();
  virtual void RestartMode();

 private:
  void SetWallTexture(int index);
  SpriteRenderer* CastomSkyTexture = nullptr;
};

}  // namespace fc
