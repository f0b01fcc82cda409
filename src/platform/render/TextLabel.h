#pragma once
// Text in the world, placed by its object: "left" starts at the object, "right" ends there,
// "center" is centred on it; lines are centred vertically on it. An outline draws a rim of its
// own colour round the glyphs first, as the UI text's does, so that it reads over bright clouds.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Visual.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

struct TextTexture;

class TextLabel : public Component, public WorldDrawable, public AnimatedVisual {
 public:
  FC_COMPONENT(TextLabel)
  std::string text;
  // Text taller than the whole view is a mistake, and its glyphs would not fit in a texture.
  static constexpr float kMaxFontSize = 50;
  float fontSize = 0.5f;  // world units
  Color color;
  std::string alignment = "center";
  bool bold = true;
  int sortingOrder = 0;
  static constexpr float kMaxOutline = 1;
  float outline = 0;  // world units of rim round the glyphs; 0: none
  Color outlineColor{0, 0, 0, 1};

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void SetText(std::string t) { text = std::move(t); }
  const MessageTable& Messages() const override;

  Color VisualColor() const override { return color; }
  void SetVisualColor(Color c) override { color = c; }
  void SetVisualSprite(const std::string&) override {}

  bool Prepare(Renderer& renderer, const View& view, DrawItem& item) override;
  void Draw(Renderer& renderer, const View& view, const DrawItem& item) override;

 private:
  const TextTexture* texture_ = nullptr;
  Vec2 size_;
  float offsetX_ = 0;
  float renderedAt_ = 0;  // the view's pixels per unit its text is rendered for; 0: not yet
};

}  // namespace fc
