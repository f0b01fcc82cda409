#pragma once
// Rendered text textures. Text is rendered white once per (text, pixel size, weight, wrap width,
// alignment, outline) and tinted when drawn, so an animated colour costs no new texture; entries
// not drawn for a while are freed. Fonts come from fontconfig (DejaVu Sans, else any sans).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/TextureCache.h"

typedef struct _TTF_Font TTF_Font;

namespace fc {

enum class TextAlign { Left, Center, Right };

// "left", "center" or "right"; anything else reads as `fallback`.
TextAlign ParseTextAlign(const std::string& name, TextAlign fallback = TextAlign::Center);

// Pixels from x0, y0 up to, not including, x1, y1.
struct PixelBounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextStyle {
  int pixelSize = 32;
  bool bold = true;
  int wrapWidth = 0;  // pixels; 0 breaks lines only at "\n"
  TextAlign align = TextAlign::Left;
  int outline = 0;  // pixels of rim round the glyphs; 0: none
};

// White glyphs and, for an outlined style, their white rim: both of one size, the glyphs inset by
// `padding` on every side, so that the rim can be drawn first in a colour of its own.
struct TextTexture : Texture {
  Texture outline;
  int padding = 0;
  // What the glyphs cover, from the glyphs' top left corner: a wrapped text's texture is as wide
  // as its wrap, whatever its lines take, and a line is as tall as the font's highest and lowest.
  PixelBounds ink;
  int lines = 1;  // as laid out: those "\n" makes and those the wrap adds
};

class TextCache {
 public:
  // `assetsDir` holds the game's own fonts, for a system that has none.
  TextCache(SDL_Renderer* renderer, std::string assetsDir);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null for empty text or when no font could be found (logged once).
  const TextTexture* Get(const std::string& utf8, const TextStyle& style);
  // Frees what was not drawn in the last `keepFrames` calls.
  void EndFrame(uint32_t keepFrames = 120);
  void Clear();
  size_t Size() const { return entries_.size(); }

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  TextTexture Render(const std::string& utf8, TTF_Font* font, int wrap, int outline);

  // By text and style; looked up by a view of the text, so that a frame copies no string.
  struct Key {
    std::string text;
    int size, wrap, align, outline;
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int size, wrap, align, outline;
    bool bold;
  };
  struct KeyLess {
    using is_transparent = void;
    static auto Tie(const Key& k) { return std::tuple<std::string_view, int, int, int, int, bool>(k.text, k.size, k.wrap, k.align, k.outline, k.bold); }
    static auto Tie(const KeyView& k) { return std::tuple<std::string_view, int, int, int, int, bool>(k.text, k.size, k.wrap, k.align, k.outline, k.bold); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return Tie(a) < Tie(b); }
  };
  struct Entry {
    TextTexture texture;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::map<Key, Entry, KeyLess> entries_;
  std::string assetsDir_;
  TTF_Font* fonts_[2] = {};  // regular, bold
  bool fontFailed_[2] = {};  // its file was not found or not opened (logged once)
  bool ttfReady_ = false;
  uint64_t frame_ = 0;
};

}  // namespace fc
