#pragma once
// When the gift machine gives a free spin: at once for the first, then after a wait that grows
// with the spins made (the shop's ladder: 2, 5 and 15 minutes, then 6 hours), counted from the
// last free spin. The menus and the shop ask the same question and must always get the same answer.
#include <string>

#include "platform/services/DateTime.h"

namespace fc {

class ShopTable;

// `giftsCompleted` is the spins made so far ("CharacterGift"), `lastTimePlayed` the stored time of
// the last free spin ("LastTimePlayed"). A stored time ahead of `now` counts as far as one behind.
bool FreeGiftDue(const ShopTable& shop, int giftsCompleted, const std::string& lastTimePlayed, const DateTime& now);

}  // namespace fc
