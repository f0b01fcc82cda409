#pragma once
// The tips the main menu shows one of, read once from assets/data/tips.json (a list of texts).
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

class Tips : public Service {
 public:
  // Each entry that is not a text is one log line and left out; an unreadable file gives none,
  // and the tip line then keeps what the scene shows.
  static Tips Load(const std::string& file);

  // The installed tips, or none when the game installed none.
  static const Tips& Of(const Engine& engine);

  const std::vector<std::string>& All() const { return tips_; }

 private:
  std::vector<std::string> tips_;
};

}  // namespace fc
