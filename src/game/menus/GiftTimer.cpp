#include "game/menus/GiftTimer.h"

#include <cstdlib>

#include "game/shop/ShopTable.h"

namespace fc {

bool FreeGiftDue(const ShopTable& shop, int giftsCompleted, const std::string& lastTimePlayed, const DateTime& now) {
  if (giftsCompleted < 0) return false;
  if (giftsCompleted == 0) return true;
  const DateTimeParse last = ParseDateTime(lastTimePlayed);
  // A stored time that cannot be read gives no free gift rather than a wrong one.
  if (!last.ok) return false;
  return std::llabs(SecondsBetween(last.value, now)) > shop.FreeSpinWait(giftsCompleted);
}

}  // namespace fc
