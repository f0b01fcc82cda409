#include "game/core/GameDataManager.h"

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

void GameDataManager::GiveBurgar(int num) { SetData(keys::kWallet, GetBurgar() + num); }

void GameDataManager::TakeBurgar(int num) { SetData(keys::kWallet, GetBurgar() - num); }

std::string GameDataManager::GetText(std::string_view name) const { return store_ ? store_->GetText(name) : std::string(); }

void GameDataManager::SetText(std::string_view name, std::string_view value) {
  if (store_) store_->SetText(name, value);
}

}  // namespace fc
