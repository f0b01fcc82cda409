#pragma once
// Menus played from a keyboard or a gamepad: which button an arrow press moves the focus to,
// among the buttons a tap could reach, by where they stand on screen.
#include <cstddef>
#include <span>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace fc {

// The button focused first: the largest, which is the screen's main action. `buttons` is not empty.
size_t FirstFocus(std::span<const PixelRect> buttons);

// From button `from`, the nearest one whose centre lies the way of `direction` (target pixels, y
// down), sideways distance counting twice; `from` itself when none lies that way.
size_t NextFocus(std::span<const PixelRect> buttons, size_t from, Vec2 direction);

}  // namespace fc
