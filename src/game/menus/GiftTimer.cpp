#include "game/menus/GiftTimer.h"

#include <cstdlib>

namespace fc {
namespace {

int64_t WaitAfter(int giftsCompleted) {
  switch (giftsCompleted) {
    case 1:
      return 2 * 60;
    case 2:
      return 5 * 60;
    case 3:
      return 15 * 60;
    default:
      return 6 * 3600;
  }
}

}  // namespace

bool FreeGiftDue(int giftsCompleted, const std::string& lastTimePlayed, const DateTime& now) {
  if (giftsCompleted < 0) return false;
  if (giftsCompleted == 0) return true;
  const DateTimeParse last = ParseDateTime(lastTimePlayed);
  // A stored time that cannot be read gives no free gift rather than a wrong one.
  if (!last.ok) return false;
  return std::llabs(SecondsBetween(last.value, now)) > WaitAfter(giftsCompleted);
}

}  // namespace fc
