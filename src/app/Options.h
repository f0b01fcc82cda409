#pragma once
// The command line of flapclimb.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fc {

struct Options {
  bool headless = false;
  int frames = -1;  // run this many frames, then quit; -1: until the window closes
  uint64_t seed = 0;
  bool seedGiven = false;
  bool fixedDt = false;
  int displayHz = 0;  // with --fixed-dt: the refresh rate of the display it acts as; 0: one tick a frame
  bool automation = false;
  bool fps = false;
  bool help = false;
  bool version = false;
  std::string dataDir;     // empty: the user's data directory
  std::string screenshot;  // saves the last frame of a --frames run
  std::string scene;       // a sample scene under assets/scenes/samples/, by name
  std::string assetsDir;
  bool autoplay = false;
  int runs = 0;  // with --autoplay: play this many runs, then quit; 0: play on
  std::string record;  // write a replay of the session here at its end
  std::string replay;  // play this replay back and print the state it ends in
  std::string ghost;   // with replay: keep the ghost of its best run here
  std::vector<std::pair<std::string, std::string>> config;  // --config KEY=VALUE overrides
};

// Null and an error text when the command line is wrong.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();

}  // namespace fc
