#pragma once
// What a player does with whatever comes on top of the game: the interstitial, the rewarded
// video, the rating prompts, the exit prompt, the gift machine's free spin, the shop panels, the
// game-services views, the revive offer, the game-over card, the main menu. What is on top is
// read from the screen as a player reads it: the buttons a tap could reach. The answers are one
// table, a row a button, first row that is on screen wins; a new panel is a new row.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// What the bot does with the panel a row names.
enum class Answer {
  Press,  // taps the row's button
  Wait,   // leaves it alone: it ends by itself (a video, the revive ring)
  Fly,    // the run is on: the flight decides the taps
};

// What decides between rows beside what is on screen.
struct Situation {
  int run = 0;                   // counting from 1
  bool canPayRevive = false;     // the wallet holds the price of a burger revive
  bool videoReviveLeft = false;  // the bot has not watched a revive video this run
};

struct PanelRow {
  std::string_view button;  // a UI path, or the start of the paths of a panel's buttons ("Canvas/PlayMenu/")
  Answer answer = Answer::Press;
  bool (*when)(const Situation&) = nullptr;  // null: always
};

// The answer the screen asks for.
struct PanelChoice {
  const PanelRow* row = nullptr;  // null: nothing on top is in the table
  std::string path;               // the button on screen the row matched
};

// The game's own table.
std::span<const PanelRow> PanelAnswers();

// The first row of `rows` whose button is among `onTop` (UI paths) and whose condition holds.
PanelChoice ChoosePanelAnswer(std::span<const PanelRow> rows, const std::vector<std::string>& onTop,
                              const Situation& situation);

// A panel the table does not know is closed as a player would try to: its close or back button.
bool ClosesAPanel(std::string_view path);

}  // namespace fc
