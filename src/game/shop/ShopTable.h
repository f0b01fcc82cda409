#pragma once
// What the shop sells and for how much, read once from assets/data/shop.json: the power-up stock
// with its caps, the one price ladder of the upgrades, the gift machine's spin price, the waits
// between free spins and the burger prizes. The shipped values are also the built-in defaults, so
// a broken or missing member changes nothing a player sees.
//
//   const ShopTable& shop = ShopTable::Of(GetEngine());
//   if (DataManager.GetBurgar() >= shop.spinPrice) ...
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

// A power-up sold by the unit, up to a number in stock.
struct StockGood {
  int price = 0;
  int cap = 0;
};

class ShopTable : public Service {
 public:
  // The table of one file. Each problem is one log line naming the file and the member, and that
  // member keeps its built-in value.
  static ShopTable Load(const std::string& file);
  // The built-in table: the values the game ships.
  ShopTable() = default;

  // The installed table, or the built-in one when the game installed none.
  static const ShopTable& Of(const Engine& engine);

  // The price of the next upgrade from `level`; a level beyond the ladder costs its last step.
  int UpgradePrice(int level) const;
  // The seconds the next free spin waits, counted from the last free one, once `spinsMade` spins
  // (at least one) have been made; the last step of the ladder holds for every later spin. The
  // first spin of all waits for nothing.
  int FreeSpinWait(int spinsMade) const;

  StockGood shield{50, 20};
  StockGood turbo{75, 20};
  StockGood magnet{500, 1};
  int maxUpgradeLevel = 4;
  std::vector<int> upgradePrices{150, 300, 600, 1000, 1500};  // by current level, one step more than the levels
  int spinPrice = 100;
  std::vector<int> freeSpinWaits{2 * 60, 5 * 60, 15 * 60, 6 * 3600};  // after 1, 2, 3 and more spins
  std::vector<int> burgerPrizes{100, 120, 150, 200, 170};
};

}  // namespace fc
