#pragma once
// What a run came to, as a replay checks it: the score, the burger wallet, the character's
// position (to the bit) and the tick. Its hash is what two plays of the same replay must agree on.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace fc {

class Engine;

struct EndState {
  int score = 0;
  int wallet = 0;
  std::optional<Vec3> position;  // none in a scene without the character
  uint64_t tick = 0;

  static EndState Of(Engine& engine);
  // 16 hexadecimal digits.
  std::string Hash() const;
  // The state and its hash, as `--replay` prints them.
  nlohmann::json ToJson() const;
};

}  // namespace fc
