#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/FontFile.h"

namespace fc {
namespace {
constexpr int kMaxPixelSize = 512;
}  // namespace

TextAlign ParseTextAlign(const std::string& name, TextAlign fallback) {
  if (name == "left") return TextAlign::Left;
  if (name == "center" || name == "centre") return TextAlign::Center;
  if (name == "right") return TextAlign::Right;
  LogOnce(LogLevel::Warning, fmt::format("text alignment \"{}\" is not left, center or right", name));
  return fallback;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) LogError("text cannot be drawn: {}", TTF_GetError());
}

TextCache::~TextCache() {
  Clear();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string& file = fontFiles_[bold ? 1 : 0];
  if (file.empty()) file = FindFontFile(bold);
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!font)
    LogOnce(LogLevel::Error, fmt::format("no font for text (fontconfig found \"{}\"): {}", file, TTF_GetError()));
  fonts_[key] = font;
  return font;
}

const Texture* TextCache::Get(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty() || !ttfReady_) return nullptr;
  const int size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
  const int wrap = std::max(style.wrapWidth, 0);
  Key key{utf8, size, style.bold, wrap, static_cast<int>(style.align)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.sdl ? &it->second.texture : nullptr;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(size, style.bold)) {
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (surface) {
      entry.texture.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.texture.width = surface->w;
      entry.texture.height = surface->h;
      entry.texture.naturalWidth = static_cast<float>(surface->w);
      entry.texture.naturalHeight = static_cast<float>(surface->h);
      SDL_FreeSurface(surface);
      if (entry.texture.sdl) {
        SDL_SetTextureBlendMode(entry.texture.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.sdl, SDL_ScaleModeLinear);
      }
    } else {
      LogOnce(LogLevel::Warning, fmt::format("text \"{}\" cannot be rendered: {}", utf8, TTF_GetError()));
    }
  }
  auto it = entries_.emplace(std::move(key), std::move(entry)).first;
  return it->second.texture.sdl ? &it->second.texture : nullptr;
}

void TextCache::EndFrame(uint32_t keepFrames) {
  ++frame_;
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= keepFrames) return false;
    if (kv.second.texture.sdl) SDL_DestroyTexture(kv.second.texture.sdl);
    return true;
  });
}

void TextCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.texture.sdl) SDL_DestroyTexture(entry.texture.sdl);
  entries_.clear();
}

}  // namespace fc
