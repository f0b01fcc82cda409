#pragma once
// Text inside its UI rectangle: wrapped at the rectangle's width, "\n" breaks lines, aligned
// horizontally ("left", "center", "right") and vertically ("top", "middle", "bottom"). With a
// smallest size, a text too large for its rectangle shrinks to fit it, down to that size.
// An outline draws a rim of its own colour round the glyphs first, so that the text reads over
// any picture behind it; it fades with the text's alpha.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Visual.h"
#include "platform/ui/UiRect.h"

namespace fc {

class Renderer;
struct TextTexture;

class UiText : public Component, public AnimatedVisual {
 public:
  FC_COMPONENT(UiText)
  std::string text;
  // Text taller than the whole canvas is a mistake, and its glyphs would not fit in a texture.
  static constexpr float kMaxFontSize = 2000;
  float fontSize = 36;  // canvas pixels
  float minFontSize = 0;  // canvas pixels; 0: the text keeps its size whatever its length
  Color color;
  std::string alignment = "center";
  std::string verticalAlignment = "middle";
  bool bold = true;
  static constexpr float kMaxOutline = 40;
  float outline = 0;  // canvas pixels of rim round the glyphs; 0: none
  Color outlineColor{0, 0, 0, 1};

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void SetText(std::string t) { text = std::move(t); }

  Color VisualColor() const override { return color; }
  void SetVisualColor(Color c) override { color = c; }
  void SetVisualSprite(const std::string&) override {}

  // Draws into `rect` (target pixels); `pixelScale` is target pixels per canvas pixel and
  // `scale` the objects' own scale, already applied to `rect`.
  void DrawUi(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale);
  // Where DrawUi puts the text, in target pixels (the rim left out): what its glyphs cover, and its
  // lines as tall as the font makes them; whether the wrap broke a word, which only a text with no
  // space between its words can need; nullopt when it draws nothing.
  struct Box {
    PixelRect ink, lines;
    bool brokenWord = false;
  };
  std::optional<Box> GlyphBox(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale);

 private:
  struct Laid {
    const TextTexture* texture;
    PixelRect glyphs;
  };
  std::optional<Laid> Lay(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale);
  bool BreaksAWord(const TextTexture& laid) const;
  std::optional<Laid> LayAt(float size, Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale);

  // The size the text was last fitted at, and for what: a frame that draws the same asks no more.
  struct Fitted {
    std::string text;
    float fontSize = 0, minFontSize = 0, width = 0, height = 0, pixelScale = 0;
    bool operator==(const Fitted&) const = default;
  };
  Fitted fittedFor_;
  float fittedSize_ = 0;
};

}  // namespace fc
