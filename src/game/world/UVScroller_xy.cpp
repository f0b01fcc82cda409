/*
 * Hands its fixed speed to SetTextureOffset on every update.
 */
#include "game/world/UVScroller_xy.h"

#include "game/world/TextureOffset.h"

namespace fc {

void UVScroller_xy::Update() { SetTextureOffset(*this, scrollSpeed); }

}  // namespace fc
