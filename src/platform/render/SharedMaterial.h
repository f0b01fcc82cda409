#pragma once
// A material that lives in the scene, referenced by sprite drawers' "sharedMaterial" field.
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace fc {

class SharedMaterial : public Component {
 public:
  FC_COMPONENT(SharedMaterial)
  Material material;

  void Fields(FieldVisitor& v) override { material.Fields(v); }
  const MessageTable& Messages() const override;

  void SetTexture(std::string assetPath) { material.SetTexture(std::move(assetPath)); }
};

}  // namespace fc
