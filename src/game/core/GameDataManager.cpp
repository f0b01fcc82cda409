/*
 * Reads and writes saved values through the settings store looked up at construction. Without a
 * store, reads give 0 or an empty text and writes are dropped. Changes by an amount go through
 * SetSaturated, which clamps to the int range.
 */
#include "game/core/GameDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/SettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/services/SettingsStore.h"

namespace fc {

GameDataManager::GameDataManager(Engine& engine) : store_(engine.GetService<SettingsStore>()) {}

int GameDataManager::GetData(std::string_view name) const { return store_ ? store_->GetInt(name) : 0; }

void GameDataManager::SetData(std::string_view name, int num) {
  if (store_) store_->SetInt(name, num);
}

int GameDataManager::GetBurgar() const { return GetData(keys::kWallet); }

void GameDataManager::GiveBurgar(int num) { AddData(keys::kWallet, num); }

// Widened before subtracting so the difference cannot overflow. The clamp is at the int minimum,
// not at zero: taking 8 from 5 leaves -3.
void GameDataManager::TakeBurgar(int num) { SetSaturated(keys::kWallet, static_cast<int64_t>(GetBurgar()) - num); }

void GameDataManager::Together(const std::function<void()>& writes) {
  if (!store_) return writes();
  // Has to be a named local: an unnamed temporary would be destroyed before writes() runs.
  const SettingsStore::Transaction transaction(*store_);
  writes();
}

bool GameDataManager::Spend(int price, const std::function<void()>& deliver) {
  if (GetBurgar() < price) return false;
  Together([&] {
    // Taken before delivery, so `deliver` sees the reduced wallet; a balance equal to the price is
    // enough and leaves 0.
    TakeBurgar(price);
    deliver();
  });
  return true;
}

void GameDataManager::AddData(std::string_view name, int num) {
  SetSaturated(name, static_cast<int64_t>(GetData(name)) + num);
}

void GameDataManager::SetSaturated(std::string_view name, int64_t value) {
  // Both bounds are int64_t because std::clamp needs one common type. Adding 10 to 2147483640
  // makes 2147483650, which is stored as 2147483647.
  const int64_t lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  SetData(name, static_cast<int>(std::clamp(value, lowest, highest)));
}

std::string GameDataManager::GetText(std::string_view name) const { return store_ ? store_->GetText(name) : std::string(); }

void GameDataManager::SetText(std::string_view name, std::string_view value) {
  if (store_) store_->SetText(name, value);
}

}  // namespace fc
