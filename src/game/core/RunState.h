#pragma once
// The run's shared state, read by every module of the game scene: the character raises the score,
// the menus mark when they cover the run, the level generator follows the stage. The run
// controller resets them when the scene starts; they are also readable as "GameManager.<name>"
// through the automation protocol.
namespace fc {

struct RunState {
  static inline int Score = 0;          // floors climbed in this run
  static inline int Stage = 0;          // 0..6, from the score: which set of blocks comes next
  static inline bool Enable = false;    // the run is live: the character has been launched
  static inline bool InMenu = false;    // a menu covers the run, so taps do not flap
  static inline int ReviveNumber = 20;  // burger price of the next revive
  static inline int ReviveVideo = 0;    // video revives taken in this run
  static inline bool InGameOver = false;
  static inline int Burgers = 0;  // burgers picked up in this run, as the wallet counted them
};

}  // namespace fc
