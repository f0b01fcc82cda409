/*
 * Turns the command line into an Options value, or into an error text and no value. ParseOptions
 * goes through the arguments once from left to right, fetching values through its value lambda and
 * numbers through ParseNumber, and checks each one as it is read. Rules between options are
 * checked after the loop, so the order on the command line does not matter to them. The first
 * problem found ends the parse; on success the error text is left as it was.
 */
#include "app/Options.h"

#include <charconv>
#include <fmt/format.h>
#include <string_view>

namespace fc {
namespace {
// from_chars skips no leading spaces and takes no plus sign, and a number too large for T comes
// back as an error in ec. The end check refuses trailing text: "60x" parses as 60 but stops at the
// x. In that case `out` has already been written, so callers must not use it after a false. For an
// unsigned T, such as the seed, "-1" is refused too.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string UsageText() {
  return "Usage: flapclimb [options]\n"
         "  --headless          no window and no sound device\n"
         "  --frames N          run N frames, then quit\n"
         "  --seed S            seed of the random generator\n"
         "  --fixed-dt          every frame lasts 1/60 s of game time\n"
         "  --display-hz N      with --fixed-dt: frames as a display of N Hz shows them\n"
         "  --data-dir DIR      where the saved data lives\n"
         "  --screenshot FILE   save the last frame of a --frames run as PNG\n"
         "  --fps               show the frame-rate overlay (F3 toggles it)\n"
         "  --scene NAME        open assets/scenes/samples/NAME.json instead of the game\n"
         "  --assets DIR        where the game's assets are\n"
         "  --config KEY=VALUE  override a configuration value of assets/config/\n"
         "  --automation        speak the automation protocol on standard input and output\n"
         "  --autoplay          the bot plays (headless: as fast as it can)\n"
         "  --runs N            with --autoplay: play N runs, one JSON line each, then quit\n"
         "  --record FILE       write a replay of the session to FILE when it ends\n"
         "  --replay FILE       play FILE's replay back, print the state it ends in, quit\n"
         "  --ghost FILE        with --replay: keep the ghost of the replay's best run in FILE\n"
         "  --help, --version\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. The next argument is
    // taken even when it starts with a dash: "--frames -5" gets as far as the range check.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = fmt::format("{} needs a value", arg);
        return false;
      }
      out = argv[++i];
      // An empty value would mean the option was not given: the player's own data folder for
      // --data-dir, no playback at all for --replay.
      if (out.empty()) {
        error = fmt::format("{} needs a value, and \"\" is none", arg);
        return false;
      }
      return true;
    };
    // Only a view into argv; the text options copy it into their own strings.
    std::string_view v;
    if (arg == "--headless") o.headless = true;
    else if (arg == "--fixed-dt") o.fixedDt = true;
    else if (arg == "--automation") o.automation = true;
    else if (arg == "--fps") o.fps = true;
    else if (arg == "--autoplay") o.autoplay = true;
    else if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--version") o.version = true;
    else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // Negative counts are refused because -1 in Options stands for "not given". 0 is a real
      // count: the frame loop in main then runs no frame.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = fmt::format("--frames takes a whole number of 0 or more, not \"{}\"", v);
        return std::nullopt;
      }
    } else if (arg == "--display-hz") {
      if (!value(v)) return std::nullopt;
      // 0 is refused because displayHz uses it for "not given".
      if (!ParseNumber(v, o.displayHz) || o.displayHz < 1 || o.displayHz > 1000) {
        error = fmt::format("--display-hz takes a refresh rate from 1 to 1000, not \"{}\"", v);
        return std::nullopt;
      }
    } else if (arg == "--runs") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.runs) || o.runs < 1) {
        error = fmt::format("--runs takes a whole number of 1 or more, not \"{}\"", v);
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = fmt::format("--seed takes a whole number, not \"{}\"", v);
        return std::nullopt;
      }
      // Every uint64_t is a valid seed, 0 included, so a flag has to tell a given seed from none.
      // Without it main seeds from the clock.
      o.seedGiven = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (arg == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assetsDir = v;
    } else if (arg == "--record") {
      if (!value(v)) return std::nullopt;
      o.record = v;
    } else if (arg == "--replay") {
      if (!value(v)) return std::nullopt;
      o.replay = v;
    } else if (arg == "--ghost") {
      if (!value(v)) return std::nullopt;
      o.ghost = v;
    } else if (arg == "--config") {
      if (!value(v)) return std::nullopt;
      // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". "a=" is accepted with
      // an empty value, while "=b" has no key and is refused.
      const size_t eq = v.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        error = fmt::format("--config takes KEY=VALUE, not \"{}\"", v);
        return std::nullopt;
      }
      // Repeated --config options add up in the order given; for the other options that take a
      // value, the last one wins.
      o.config.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
    } else {
      error = fmt::format("unknown option \"{}\"", arg);
      return std::nullopt;
    }
  }
  if (o.runs > 0 && !o.autoplay) {
    error = "--runs counts the bot's runs: it needs --autoplay";
    return std::nullopt;
  }
  if (o.autoplay && o.automation) {
    error = "--autoplay and --automation would both play: choose one";
    return std::nullopt;
  }
  // This must look at the options as typed: ReplayPlayback later writes the replay's seed,
  // configuration, scene and scratch folder into the same struct.
  if (!o.replay.empty()) {
    // A replay brings its own start and input; these would make it another run.
    for (const auto& [given, name] : {std::pair{o.seedGiven, "--seed"}, {!o.config.empty(), "--config"},
                                      {!o.scene.empty(), "--scene"}, {!o.dataDir.empty(), "--data-dir"},
                                      {o.automation, "--automation"}, {!o.record.empty(), "--record"}, {o.autoplay, "--autoplay"},
                                      {o.frames >= 0, "--frames"}})
      if (given) {
        // Names the first conflict in the order of the list, not of the command line: "--config
        // a=b --seed 3" reports --seed.
        error = fmt::format("--replay plays the replay's own run: {} cannot go with it", name);
        return std::nullopt;
      }
  }
  if (!o.ghost.empty() && o.replay.empty()) {
    error = "--ghost keeps the ghost of a replay played back: it needs --replay";
    return std::nullopt;
  }
  // --automation is enough here because main gives it fixed frame times as well.
  if (o.displayHz > 0 && !o.fixedDt && !o.automation) {
    error = "--display-hz needs --fixed-dt: a real display sets its own rate";
    return std::nullopt;
  }
  return o;
}

}  // namespace fc
