#pragma once
// The one effect spawner of the game scene (on the object tagged "FxManager"): it clones effect
// and label templates where other components ask. Most effects and the floor labels are drawn
// in front of the blocks, at depth 5, whatever depth the caller's point carries.
#include "platform/core/Component.h"

namespace fc {

class FxManager : public Component {
 public:
  FC_COMPONENT(FxManager)

  TemplateRef BurgarFx;
  TemplateRef BirdFx;
  TemplateRef BubbleManDieFx;
  TemplateRef FloorTextObject;
  TemplateRef StartPowerupFx;
  TemplateRef FloorFxObject;

  static constexpr float kFrontDepth = 5;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;

  virtual void GetBurgarFx(Vec3 pos);
  virtual void BirdDieFx(Vec3 pos);
  // The floor number rides in the point's depth; the new label is told it, fraction dropped.
  virtual void FloorText(Vec3 pos);
  virtual void BubbleManDie(Vec3 pos);
  virtual void StartPowerup(Vec3 pos);
  virtual void FloorFx(Vec3 pos);

 private:
  SceneObject* Spawn(const TemplateRef& fx, Vec3 at);
  SceneObject* SpawnInFront(const TemplateRef& fx, Vec3 pos) { return Spawn(fx, {pos.x, pos.y, kFrontDepth}); }
};

}  // namespace fc
