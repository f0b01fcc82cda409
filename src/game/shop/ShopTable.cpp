/*
 * Turns one JSON file into a table of prices, caps and waits, and answers lookups in it. Loading
 * begins with a default-built table and replaces its members one at a time, with a second default
 * table supplying the fallbacks. The lookups clamp their index into a list, so they need lists
 * with at least one entry, which the size checks during loading ensure. Callers reach the table in
 * use through the engine on each request.
 */
#include "game/shop/ShopTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr int kMaxPrice = 1'000'000'000;
constexpr int kMaxWait = 365 * 24 * 3600;

StockGood ReadGood(ContentEntry& entry, const std::string& name, const StockGood& fallback) {
  return {entry.Int(name + "Price", fallback.price, 0, kMaxPrice), entry.Int(name + "Cap", fallback.cap, 0, INT_MAX)};
}

// A list that must hold `size` entries (or at least `size` when `atLeast`); anything else keeps the built-in list.
std::vector<int> ReadList(ContentEntry& entry, std::string_view member, const std::vector<int>& fallback, int max,
                          size_t size, bool atLeast) {
  std::vector<int> values = entry.Ints(member, 0, max);
  if (values.size() == size || (atLeast && values.size() > size)) return values;
  entry.Problem(fmt::format("\"{}\" has {} usable entries, not {}{}; the built-in list is used", member, values.size(),
                            atLeast ? "at least " : "", size));
  return fallback;
}

}  // namespace

ShopTable ShopTable::Load(const std::string& file) {
  ShopTable table;
  std::string error;
  const nlohmann::json doc = ParseJsonFile(file, &error);
  if (doc.is_discarded()) {
    LogError("{}: {}; built-in prices used", file, error);
    return table;
  }
  const ShopTable builtIn;
  ContentEntry entry(file, "shop", doc);
  table.shield = ReadGood(entry, "shield", builtIn.shield);
  table.turbo = ReadGood(entry, "turbo", builtIn.turbo);
  table.magnet = ReadGood(entry, "magnet", builtIn.magnet);
  table.maxUpgradeLevel = entry.Int("maxUpgradeLevel", builtIn.maxUpgradeLevel, 0, 100);
  // The label of a fully upgraded type shows the step after the last level.
  table.upgradePrices = ReadList(entry, "upgradePrices", builtIn.upgradePrices, kMaxPrice,
                                 static_cast<size_t>(table.maxUpgradeLevel) + 1, false);
  // This holds only when the fallback ladder came back for a different top level. With a level of
  // 6 and five prices in the file, seven are wanted, the built-in five come back, and 5 is not 7.
  // Both members then return to their defaults together, since a ladder must be one longer than
  // its top level.
  if (table.upgradePrices.size() != static_cast<size_t>(table.maxUpgradeLevel) + 1) {
    table.maxUpgradeLevel = builtIn.maxUpgradeLevel;
    table.upgradePrices = builtIn.upgradePrices;
  }
  table.spinPrice = entry.Int("spinPrice", builtIn.spinPrice, 0, kMaxPrice);
  table.freeSpinWaits = ReadList(entry, "freeSpinWaits", builtIn.freeSpinWaits, kMaxWait, 1, true);
  table.burgerPrizes = ReadList(entry, "burgerPrizes", builtIn.burgerPrizes, kMaxPrice, 1, true);
  return table;
}

const ShopTable& ShopTable::Of(const Engine& engine) {
  // Built once, on the first call, so the returned reference stays valid after the function ends.
  static const ShopTable kBuiltIn;
  const ShopTable* installed = engine.GetService<ShopTable>();
  return installed ? *installed : kBuiltIn;
}

int ShopTable::UpgradePrice(int level) const {
  // With the built-in ladder, levels 4 and 9 both give 1500, and -1 gives 150.
  return upgradePrices[std::clamp(level, 0, static_cast<int>(upgradePrices.size()) - 1)];
}

int ShopTable::FreeSpinWait(int spinsMade) const {
  // Entry 0 belongs to the first spin made, hence the minus one. With the built-in waits, 1 gives
  // 120 seconds, and 4 or more gives 21600.
  return freeSpinWaits[std::clamp(spinsMade - 1, 0, static_cast<int>(freeSpinWaits.size()) - 1)];
}

}  // namespace fc
