/*
 * Condenses a running game into a few values and a 64-bit hash for comparing two plays. Of reads
 * the live values once; Hash and ToJson then work on that copy alone, so they give the same answer
 * after the engine has moved on.
 */
#include "game/replay/EndState.h"

#include <fmt/format.h>

#include <bit>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {
// 64-bit FNV-1a, fed little-endian whatever the machine, so hashes compare across machines.
class Fnv1a {
 public:
  void Add(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};
}  // namespace

EndState EndState::Of(Engine& engine) {
  EndState state;
  state.score = RunState::Score;
  state.wallet = GameDataManager(engine).GetBurgar();
  if (const SceneObject* character = engine.GetScene().FindByTag("Player")) state.position = character->Position();
  state.tick = engine.Time().frameCount;
  return state;
}

std::string EndState::Hash() const {
  Fnv1a hash;
  // The order and width of these calls are part of the hash: changing either makes the hashes in
  // saved replays stop matching.
  hash.Add(static_cast<uint32_t>(score), 4);
  hash.Add(static_cast<uint32_t>(wallet), 4);
  // Feeds a marker first, so a state without a character and one at 0, 0, 0 hash different bytes.
  hash.Add(position ? 1 : 0, 1);
  if (position)
    for (const float v : {position->x, position->y, position->z}) hash.Add(std::bit_cast<uint32_t>(v), 4);
  hash.Add(tick, 8);
  return fmt::format("{:016x}", hash.Value());
}

nlohmann::json EndState::ToJson() const {
  nlohmann::json where = nullptr;
  if (position) where = nlohmann::json::array({position->x, position->y, position->z});
  return {{"hash", Hash()}, {"score", score}, {"wallet", wallet}, {"position", where}, {"tick", tick}};
}

}  // namespace fc
