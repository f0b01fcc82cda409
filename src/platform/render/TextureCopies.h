#pragma once
// Copies of a texture that SDL's software renderer draws faster than the texture itself, each
// made by drawing the texture into a texture of its own:
// - one in the tint it is drawn in: SDL tints while it blends at several times the cost of a
//   plain blend, and tinting a copy first costs about half of that, so even a tint that changes
//   every frame (a fade) gains. Only the first tint a texture is drawn in each frame is copied,
//   the others are drawn tinted, so that what a frame shows depends on that frame's draws alone;
// - parts of it stretched to the size they are drawn at: SDL stretches such a draw anew each
//   frame, through a scratch surface when it is see-through or reaches past the target's edge.
//   A copy is stretched by the same SDL code, so drawing it shows the very pixels the stretched
//   draw would; it is made the second time the same stretch is asked within two frames, so a
//   size that moves every frame (a pulse) makes none.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace fc {

// Draws into `texture` while it lives, then gives the render target, viewport and clip back as
// they were; `Switched` says whether SDL took the texture as its target.
class DrawingInto {
 public:
  DrawingInto(SDL_Renderer* renderer, SDL_Texture* texture);
  ~DrawingInto();
  DrawingInto(const DrawingInto&) = delete;
  DrawingInto& operator=(const DrawingInto&) = delete;
  bool Switched() const { return switched_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* target_;
  SDL_Rect viewport_{}, clip_{};
  bool clipped_;
  bool switched_;
};

// Copies `from` (null: all) of `source` in `tint` over every pixel of `copy`, alpha included.
bool CopyInto(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect* from, SDL_Texture* copy, SDL_Color tint);

class TextureCopies {
 public:
  // The copy of `source` (`width` x `height`) in `tint` for a draw in `frame`; null when this
  // draw is to tint as it blends.
  SDL_Texture* Tinted(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, SDL_Color tint, uint64_t frame);
  // The part `from` of `source` (the texture, or its tinted copy holding `sourceTint`) stretched
  // to `width` x `height`; null when there is none (yet).
  SDL_Texture* Stretched(SDL_Renderer* renderer, SDL_Texture* source, Uint32 sourceTint, const SDL_Rect& from,
                         int width, int height, uint64_t frame);
  // The tint the tinted copy holds (packed RGBA): the key of the stretched copies made from it.
  Uint32 TintOf(SDL_Texture* copy) const { return copy == tinted_ ? tint_ : kUntinted; }
  // The bytes of the copies' pixels.
  size_t Bytes() const;
  // Frees every copy; the texture's owner calls it while the renderer lives.
  void Destroy();

  static constexpr Uint32 kUntinted = 0xffffffffu;

 private:
  struct Stretch {
    SDL_Texture* source;
    Uint32 sourceTint;
    SDL_Rect from;
    int width, height;
    uint64_t asked;  // the last frame that asked for it
    SDL_Texture* sdl;  // null until asked again
  };

  SDL_Texture* tinted_ = nullptr;
  Uint32 tint_ = 0;         // the tint `tinted_` holds
  uint64_t tintFrame_ = 0;  // the frame whose first draw chose `frameTint_`
  Uint32 frameTint_ = 0;
  bool tintRefused_ = false;  // SDL could not make one: drawn tinted from then on
  std::vector<Stretch> stretches_;
};

}  // namespace fc
