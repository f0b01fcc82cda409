#pragma once
// What the modules below the run controller may tell it. GameManager, at the top of the game,
// implements it, so that the character can report its death without knowing the controller.
#include "platform/core/Component.h"

namespace fc {

class RunController : public Component {
 public:
  // Scene data binds a RunController field to the object carrying the game's run controller.
  static constexpr std::string_view kClassName = "RunController";

  // The character has died: the game-over screen comes up.
  virtual void GameOver() = 0;
  // A power-up took a unit of its stock, from a button or from a pickup in the shaft: the play
  // menu shows what is left.
  virtual void StockUsed() = 0;
};

}  // namespace fc
