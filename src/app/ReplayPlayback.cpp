#include "app/ReplayPlayback.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/ghost/BestRunGhost.h"
#include "game/replay/EndState.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Config.h"
#include "platform/services/SettingsStore.h"

namespace fc {

ReplayPlayback::ReplayPlayback(Options& options) {
  if (options.replay.empty()) return;
  replay_ = LoadReplay(options.replay, FLAPCLIMB_VERSION, error_);
  if (!replay_) return;
  options.seed = replay_->seed;
  options.seedGiven = true;
  options.config = replay_->config;
  options.scene = replay_->scene;
  // Headless nobody watches: the ticks run as fast as they can.
  if (options.headless) options.fixedDt = true;
  // A fresh folder of its own (mkdtemp makes it, for this user alone), so that no name another
  // program chose in the temporary folder, a link to a player's data among them, is ever used.
  std::error_code ec;
  std::string folder = (std::filesystem::temp_directory_path(ec) / "flapclimb-replay-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    error_ = fmt::format("cannot make a scratch folder to play it in: {}", std::strerror(errno));
    replay_.reset();
    return;
  }
  scratchDir_ = folder;
  options.dataDir = scratchDir_;
  ghostFile_ = options.ghost;
}

ReplayPlayback::~ReplayPlayback() {
  std::error_code ec;
  if (!scratchDir_.empty()) std::filesystem::remove_all(scratchDir_, ec);
}

void ReplayPlayback::Start(Engine& engine) const {
  if (!replay_) return;
  if (SettingsStore* store = engine.GetService<SettingsStore>()) RestoreSavedValues(*store, replay_->saved);
  // Watched in a window, the viewer's window switches are not the player's.
  engine.IgnoreWindowFocus();
  QueueReplayInput(engine, *replay_);
}

int ReplayPlayback::Report(Engine& engine) const {
  const EndState end = EndState::Of(engine);
  const bool same = end.Hash() == replay_->endHash && end.tick == replay_->endTick;
  if (!ghostFile_.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(scratchDir_) / BestRunGhost::kFileName, ghostFile_,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) LogWarning("the replay's ghost is not kept in {}: {}", ghostFile_, ec.message());
  }
  nlohmann::json line = end.ToJson();
  line["recorded"] = replay_->endHash;
  line["same"] = same;
  std::printf("%s\n", line.dump().c_str());
  if (same) return 0;
  LogError("the replay ended in another state than it was recorded in (hash {}, recorded {})", end.Hash(),
           replay_->endHash);
  return 3;
}

void StartRecording(Engine& engine, const Options& options) {
  // The world leaderboard takes a run only as its replay, so a session that may send one records.
  const Config* config = engine.GetService<Config>();
  const bool forLeaderboard = config && !config->GetText("online.leaderboardUrl").empty();
  if (!options.replay.empty() || (options.record.empty() && !forLeaderboard)) return;
  Replay start;
  start.gameVersion = FLAPCLIMB_VERSION;
  start.seed = engine.Settings().seed;
  start.scene = options.scene;
  // Only what changes how the game plays is kept: a playback refuses every other key, and
  // without them the run plays the same.
  for (const auto& entry : options.config)
    if (IsReplayConfigKey(entry.first)) start.config.push_back(entry);
  if (const SettingsStore* store = engine.GetService<SettingsStore>()) start.saved = SavedValues(*store);
  engine.AddService(std::make_unique<ReplayRecorder>(std::move(start)));
}

bool SaveRecording(Engine& engine, const Options& options) {
  const ReplayRecorder* recorder = engine.GetService<ReplayRecorder>();
  if (!recorder || options.record.empty()) return true;
  std::string error;
  if (SaveReplay(options.record, recorder->Finish(engine), error)) return true;
  std::fprintf(stderr, "flapclimb: %s\n", error.c_str());
  return false;
}

}  // namespace fc
