#pragma once
// Small helpers for UI that the platform builds in code (the ad and game-services screens):
// children placed on their parent's box, images, texts, ink-edged panels, and the blocker that
// keeps a full-screen view's taps from reaching the game behind it.
#include <string>

#include "platform/core/Math.h"

namespace fc {

class SceneObject;
class UiImage;
class UiText;

constexpr Color Rgb(unsigned hex, float alpha = 1) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

struct UiPlace {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};
// A box of `size` whose own point `anchor` sits `position` away from the parent's point `anchor`.
UiPlace At(Vec2 anchor, Vec2 position, Vec2 size);
// The parent's box shrunk by `inset` on every side.
UiPlace Inset(float inset);

// A child that fills its parent.
SceneObject& Child(SceneObject& parent, std::string name);
SceneObject& Child(SceneObject& parent, std::string name, const UiPlace& place);
UiImage& Image(SceneObject& o, std::string sprite, Color color, bool preserveAspect = false);
UiText& Text(SceneObject& o, std::string text, float size, Color color, bool bold = true,
             std::string alignment = "center");
// A full-screen view's first child: it takes every tap that none of the view's own buttons takes.
void Blocker(SceneObject& screen);
// A panel edged in `edge` colour `edgeWidth` wide; returns its face, for the content.
SceneObject& Panel(SceneObject& parent, std::string name, const UiPlace& place, std::string sprite, Color edge,
                   Color face, float edgeWidth);

}  // namespace fc
