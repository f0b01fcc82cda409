#pragma once
// The burger wallet and the other saved values, over the settings store. It holds no state of
// its own: every component that needs it makes one, and they share only the store.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fc {

class Engine;
class SettingsStore;

class GameDataManager {
 public:
  GameDataManager() = default;
  explicit GameDataManager(Engine& engine);

  // The integer stored under `name`; 0 when absent (or when there is no store at all).
  int GetData(std::string_view name) const;
  virtual void SetData(std::string_view name, int num);
  virtual int GetBurgar() const;
  virtual void GiveBurgar(int num);
  // Does not check the balance: every caller checks the wallet first.
  virtual void TakeBurgar(int num);
  virtual ~GameDataManager() = default;

  // Makes `writes` reach the saved data together or not at all: a process killed at any moment
  // keeps all of them or none. They are on disk when it returns.
  void Together(const std::function<void()>& writes);
  // A purchase. When the wallet holds at least `price`, takes it and makes `deliver`'s writes in
  // the same transaction, and returns true; otherwise writes nothing and returns false.
  bool Spend(int price, const std::function<void()>& deliver);

  // Adds `num` to the integer under `name`, stopping at the ends of the int range: a saved
  // counter or the wallet never wraps.
  void AddData(std::string_view name, int num);

  std::string GetText(std::string_view name) const;
  void SetText(std::string_view name, std::string_view value);

 private:
  void SetSaturated(std::string_view name, int64_t value);

  SettingsStore* store_ = nullptr;
};

}  // namespace fc
