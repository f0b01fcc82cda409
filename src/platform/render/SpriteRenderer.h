#pragma once
// Draws a sprite (SVG or PNG) centred on its object, or a material's texture tiled over the
// sprite's size. Mirrored by a negative scale or a half turn about y. Drawn by sortingOrder
// (lower first), then depth (larger world z, farther, first).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Visual.h"
#include "platform/render/SharedMaterial.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

struct Texture;

class SpriteRenderer : public Component, public WorldDrawable, public AnimatedVisual {
 public:
  FC_COMPONENT(SpriteRenderer)
  AssetPath sprite;
  Color color;
  int sortingOrder = 0;
  float pixelsPerUnit = 100;
  Vec2 size;  // world units before the object's scale; (0, 0): the sprite's own size
  AssetPath material;                        // a material file, shared by every drawer naming it
  ComponentRef<SharedMaterial> sharedMaterial;  // or a material in the scene

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetSprite(std::string assetPath) { sprite.path = std::move(assetPath); }
  // The material it draws with (the scene's, else the file's), or null for a plain sprite.
  Material* GetMaterial();
  // The size it draws at, before the object's scale (zero until the sprite has been loaded).
  Vec2 DrawnSize() const { return drawnSize_; }

  Color VisualColor() const override { return color; }
  void SetVisualColor(Color c) override { color = c; }
  void SetVisualSprite(const std::string& assetPath) override { sprite.path = assetPath; }

  bool Prepare(Renderer& renderer, const View& view, DrawItem& item) override;
  void Draw(Renderer& renderer, const View& view, const DrawItem& item) override;
  bool CoversView(Renderer& renderer, const View& view, const DrawItem& item) override;

 private:
  void DrawTiled(Renderer& renderer, const View& view, const DrawItem& item, const Material& m);
  // This frame's raster, chosen at the first call after Prepare; null when there is none.
  const Texture* Drawn(Renderer& renderer, const View& view, const WorldTransform& world);
  // The raster at the stepped scale, loaded on first need.
  const Texture* Stepped(Renderer& renderer);
  // The raster it draws this frame: one of exactly its drawn size when it stands upright at its
  // own scale, else the stepped one.
  const Texture* Raster(Renderer& renderer, const View& view, const WorldTransform& world);
  // For a material: one tile's raster at exactly its size on screen when the drawer is not
  // turned, else the stepped one.
  const Texture* TileRaster(Renderer& renderer, const WorldTransform& world);
  const Texture* ExactRaster(Renderer& renderer, int width, int height);

  const Texture* texture_ = nullptr;  // at the stepped scale; a plain sprite loads it only when it needs it
  const Texture* drawn_ = nullptr;
  const Texture* exact_ = nullptr;
  int exactWidth_ = 0, exactHeight_ = 0;
  bool plain_ = false;  // no material: one copy of one raster
  std::string texturePath_;
  float textureScale_ = 0;
  uint32_t textureGeneration_ = 0;
  Material* fileMaterial_ = nullptr;
  std::string fileMaterialPath_;
  Vec2 naturalSize_;
  Vec2 drawnSize_;
};

}  // namespace fc
