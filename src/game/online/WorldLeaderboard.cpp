/*
 * Keeps the player's best run on a score server. The player's identity and at most one waiting run
 * live in memory and, if the settings are stored on disk, in files beside them. Open restores both
 * and must come first, as it sets the server's address. NoteRunEnd replaces the waiting run when a
 * better one ends; Sync then registers if there is no token, sends the run and refreshes the
 * board. A step that should be tried again sets unreachable_, which makes Sync wait and go round
 * once more.
 */
#include "game/online/WorldLeaderboard.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "game/core/RunState.h"
#include "game/ghost/BestRunGhost.h"
#include "game/replay/ReplayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/services/Http.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WholeFile.h"

namespace fc {
namespace {
using nlohmann::json;

constexpr float kFollowSeconds = 1;
constexpr int kFollowRounds = 120;

// A member of a document from outside (the server's answer, the player's identity file), or
// `fallback` when it is missing or of another kind: a wrong kind must never abort the game.
std::string TextOf(const json& object, std::string_view key, std::string fallback = "") {
  const json& member = MemberOf(object, key);
  return member.is_string() ? member.get<std::string>() : fallback;
}
// The range ends at the largest 32-bit whole number, so callers can narrow the result to int
// without loss. Where no such number is found the result is 0, which callers take as "none" for a
// player or a run.
int64_t WholeOf(const json& object, std::string_view key) {
  return WholeNumberIn(MemberOf(object, key), 0, std::numeric_limits<int32_t>::max()).value_or(0);
}

// No answer, a server in trouble or one that asks to wait: worth trying again later.
bool TryAgainLater(const HttpResult& r) { return r.status == 0 || r.status == 429 || r.status >= 500; }

// The server's message, or what the answer was when it has none.
std::string ErrorOf(const HttpResult& r) {
  // With false as its last argument the parser returns a discarded value instead of throwing. That
  // value is no object, so the is_object test covers broken text as well; the other answers in
  // this file are read the same way.
  const json body = json::parse(r.body, nullptr, false);
  if (body.is_object() && body.value("error", json()).is_string()) return body["error"].get<std::string>();
  return r.error.empty() ? fmt::format("status {}", r.status) : r.error;
}

// Not the game's random generator: drawing from it would make the session play otherwise than
// its replay.
std::string DefaultName() {
  std::random_device device;
  // The number is padded to four digits, so 42 gives "Climber0042". Two players may draw the same
  // name; the server's player number tells them apart.
  return fmt::format("Climber{:04}", device() % 10000);
}

// All three kinds are checked before any get, which would throw on a wrong one. An entry with a
// part missing gives nothing.
std::optional<WorldBoardEntry> EntryIn(const json& j) {
  if (!j.is_object() || !j.value("rank", json()).is_number_integer() || !j.value("name", json()).is_string() ||
      !j.value("score", json()).is_number_integer())
    return std::nullopt;
  return WorldBoardEntry{j["rank"].get<int64_t>(), j["name"].get<std::string>(), j["score"].get<int64_t>()};
}

}  // namespace

bool WorldLeaderboard::Open(Engine& engine) {
  const Config* config = engine.GetService<Config>();
  if (!config) return false;
  // Final slashes go because the request paths begin with one. It also gives an address one
  // spelling, which matters below, where it must equal the one in the identity file.
  url_ = config->GetText("online.leaderboardUrl");
  while (!url_.empty() && url_.back() == '/') url_.pop_back();
  if (url_.empty()) return false;
  timeout_ = static_cast<float>(config->GetInt("online.leaderboardTimeout", 20));
  name_ = config->GetText("online.playerName");
  if (name_.empty()) name_ = DefaultName();
  const SettingsStore* store = engine.GetService<SettingsStore>();
  // Without a place on disk folder_ stays empty, which the saving methods take as "write nothing".
  // The leaderboard still works, but the identity and the waiting run last only for this session.
  if (!store || !store->IsPersistent() || store->Path().empty()) return true;
  folder_ = std::filesystem::path(store->Path()).parent_path().string();
  const std::string identityPath = folder_ + "/" + kIdentityFile;
  std::error_code ec;
  if (std::filesystem::exists(identityPath, ec)) {
    std::string error;
    const json identity = ParseJsonFile(identityPath, &error);
    // A player is known to one server only; another address starts afresh.
    if (identity.is_object() && TextOf(identity, "url") == url_ && identity.value("token", json()).is_string()) {
      // The saved name replaces the configured or drawn one, as it is the name the player
      // registered with. If this branch is not taken, token_ stays empty and the next Sync
      // registers.
      player_ = WholeOf(identity, "player");
      token_ = identity["token"].get<std::string>();
      name_ = TextOf(identity, "name", name_);
      best_ = static_cast<int>(WholeOf(identity, "best"));
    } else if (!identity.is_object()) {
      LogWarning("world leaderboard: {} cannot be read ({}); the player registers again", identityPath, error);
    }
  }
  // The waiting run is loaded whatever became of the identity: if the player has to register
  // first, Sync sends it once there is a token.
  if (std::filesystem::exists(folder_ + "/" + kRunFile, ec)) {
    std::string error;
    const json kept = ParseJsonFile(folder_ + "/" + kRunFile, &error);
    if (kept.is_object())
      run_ = kept.dump();
    else
      LogWarning("world leaderboard: the run waiting to be sent cannot be read ({}); it is dropped", error);
  }
  return true;
}

bool WorldLeaderboard::NoteRunEnd(Engine& engine) {
  // True only on the first call after the game-over state begins. wasOver_ is updated before any
  // return below, or a run that is not sent would look newly ended at every call.
  const bool ended = RunState::InGameOver && !wasOver_;
  wasOver_ = RunState::InGameOver;
  if (!ended || RunState::Score <= best_) return false;
  const ReplayRecorder* recorder = engine.GetService<ReplayRecorder>();
  if (!recorder) {
    LogOnce(LogLevel::Warning, "world leaderboard: this session records no replay, so its runs cannot be sent");
    return false;
  }
  // Raised as soon as the run is kept, before the server has judged it, so that a lower run does
  // not replace the waiting one. With a best of 40, another 40 is ignored and 41 is kept.
  best_ = RunState::Score;
  KeepRun(ReplayToJson(recorder->Finish(engine)).dump());
  SaveIdentity();
  return true;
}

Sequence WorldLeaderboard::Sync(Engine& engine) {
  HttpClient* http = engine.GetService<HttpClient>();
  // Activation and each new best start a Sync. A call made while one is at work ends here, so two
  // loops never register the player twice or send the same run side by side.
  if (syncing_ || !http) co_return;
  syncing_ = true;
  for (;;) {
    unreachable_ = false;
    // The token is tested anew before each step, since the steps change it: Register fills it, so
    // the same round can go on to send, and Send may clear it, so the refresh is skipped.
    if (token_.empty()) co_await Register(engine, *http);
    if (!token_.empty() && run_) co_await Send(engine, *http);
    if (!token_.empty()) co_await Refresh(engine);
    if (!unreachable_) break;
    co_await Wait(kRetrySeconds);
  }
  syncing_ = false;
}

Sequence WorldLeaderboard::Register(Engine&, HttpClient& http) {
  HttpPost post{json{{"name", name_}}.dump(), {"Content-Type: application/json"}};
  const HttpResult r = co_await http.Post(Address("/api/players"), std::move(post), timeout_);
  const json body = json::parse(r.body, nullptr, false);
  if (r.status == 201 && body.is_object() && body.value("token", json()).is_string()) {
    player_ = WholeOf(body, "player");
    token_ = body["token"].get<std::string>();
    SaveIdentity();
    LogInfo("world leaderboard: registered as \"{}\" (player {})", name_, player_);
  } else if (TryAgainLater(r)) {
    unreachable_ = true;
  } else {
    // A final refusal leaves the token empty and unreachable_ false. Sync then ends, and
    // registration is tried again at the next one.
    LogWarning("world leaderboard: the server does not register \"{}\": {}", name_, ErrorOf(r));
  }
}

Sequence WorldLeaderboard::Send(Engine&, HttpClient& http) {
  HttpPost post{*run_, {"Content-Type: application/json", "Authorization: Bearer " + token_}};
  const HttpResult r = co_await http.Post(Address("/api/runs"), std::move(post), timeout_);
  const json body = json::parse(r.body, nullptr, false);
  if (r.status == 202 && body.is_object() && body.value("run", json()).is_number_integer()) {
    // The server has the run now, so the kept copies go before the long wait for the verdict;
    // quitting during that wait does not send the run again next time.
    DropRun();
    co_await Follow(http, body["run"].get<int64_t>());
  } else if (r.status == 401) {
    LogWarning("world leaderboard: the server no longer knows this player; registering again");
    // The run stays kept. Setting unreachable_ makes Sync go round again after its wait, and with
    // no token that round starts by registering.
    token_.clear();
    player_ = 0;
    unreachable_ = true;
  } else if (TryAgainLater(r)) {
    unreachable_ = true;
  } else {
    LogWarning("world leaderboard: the run of floor {} is not sent: {}", best_, ErrorOf(r));
    // Any other answer, such as 400, is taken as final: the same run would be refused again, so it
    // is not kept for another try.
    DropRun();
  }
}

// The server plays the replay back before it counts: its verdict comes a moment later.
Sequence WorldLeaderboard::Follow(HttpClient& http, int64_t run) {
  // 120 rounds with a second's wait before each give the server at least two minutes. After that
  // the loop ends without a verdict and without a log line.
  for (int round = 0; round < kFollowRounds; ++round) {
    co_await Wait(kFollowSeconds);
    const HttpResult r = co_await http.Get(Address(fmt::format("/api/runs/{}", run)), timeout_);
    const json body = json::parse(r.body, nullptr, false);
    const std::string state = TextOf(body, "state");
    // A passing failure counts as "no verdict yet" and uses up a round. An answer with no known
    // state, such as a 404, goes on to the refusal below.
    if (state == "pending" || TryAgainLater(r)) continue;
    if (state == "accepted") {
      LogInfo("world leaderboard: the run of floor {} is on the board, rank {}", WholeOf(body, "score"),
              WholeOf(body, "rank"));
      // A better run may have ended during the wait, so the accepted score can raise best_ but
      // must not lower it.
      best_ = std::max(best_, static_cast<int>(WholeOf(body, "score")));
      SaveIdentity();
    } else {
      LogWarning("world leaderboard: the run is refused: {}",
                 TextOf(body, "reason", ErrorOf(r)));
    }
    co_return;
  }
}

Sequence WorldLeaderboard::Refresh(Engine& engine) {
  HttpClient* http = engine.GetService<HttpClient>();
  if (!http || url_.empty()) co_return;
  const HttpResult top = co_await http->Get(Address(fmt::format("/api/top?count={}", kTopCount)), timeout_);
  const json entries = json::parse(top.body, nullptr, false);
  if (!top.ok() || !entries.is_object() || !entries.value("entries", json()).is_array()) {
    if (TryAgainLater(top)) unreachable_ = true;
    co_return;
  }
  if (!entries["entries"].empty()) {
    const json& first = entries["entries"][0];
    // The first entry is taken as the world's best run. Its ghost is fetched before the board is
    // handed over, but a ghost that fails or is refused does not hold the board back.
    co_await FetchWorldGhost(engine, *http, WholeOf(first, "run"), WholeOf(first, "score"));
  }
  // Entries are judged one by one: a malformed one is left out and the rest still show.
  WorldBoard board;
  for (const json& e : entries["entries"])
    if (std::optional<WorldBoardEntry> entry = EntryIn(e)) board.top.push_back(std::move(*entry));
  // A player who has sent no run has no rank yet.
  if (player_ > 0 && best_ > 0) {
    const HttpResult mine = co_await http->Get(Address(fmt::format("/api/players/{}/best", player_)), timeout_);
    if (mine.ok()) board.mine = EntryIn(json::parse(mine.body, nullptr, false));
  }
  if (GameServices* services = engine.GetService<GameServices>()) services->SetWorldBoard(std::move(board));
}

Sequence WorldLeaderboard::FetchWorldGhost(Engine& engine, HttpClient& http, int64_t run, int64_t score) {
  BestRunGhost* ghost = engine.GetService<BestRunGhost>();
  // A run of 0 means the entry named none. ghostRun_ holds the run already dealt with, so repeated
  // refreshes do not download it again.
  if (!ghost || !ghost->WantsWorldBest() || run <= 0 || run == ghostRun_) co_return;
  // A ghost with the board's score is already here, so the run is only noted as done.
  if (ghost->WorldBestScore() == score) {
    ghostRun_ = run;
    co_return;
  }
  // What the server sends is read as any file from outside: bounded, and checked point by point.
  constexpr size_t kMaxGhostBytes = 4 << 20;
  const std::string address = Address(fmt::format("/api/runs/{}/ghost", run));
  // The limit is 4 << 20, or 4194304 bytes. A failed download leaves ghostRun_ as it was, so the
  // next refresh tries this run again.
  const HttpResult r = co_await http.Get(address, timeout_, kMaxGhostBytes);
  if (!r.ok()) co_return;
  std::string error;
  std::optional<GhostTrack> track = ParseGhostTrack(r.body, address, error);
  // A track can be well formed and still belong to another run, so its score must equal the one on
  // the board.
  if (track && track->score != score) {
    error = fmt::format("{}: its score {} is not the board's {}", address, track->score, score);
    track.reset();
  }
  // Refused once: the same run is not fetched again this session.
  ghostRun_ = run;
  if (!track) {
    LogWarning("world leaderboard: the ghost of the world's best run is refused: {}", error);
    co_return;
  }
  ghost->KeepWorldBest(std::move(*track));
  LogInfo("world leaderboard: the ghost of the world's best run (floor {}) climbs along", score);
}

void WorldLeaderboard::SaveIdentity() const {
  if (folder_.empty()) return;
  const std::string path = folder_ + "/" + kIdentityFile;
  const json identity = {{"url", url_}, {"player", player_}, {"name", name_}, {"token", token_}, {"best", best_}};
  std::string error;
  if (!WriteWholeFile(path, identity.dump() + "\n", error)) {
    LogWarning("world leaderboard: who this player is is not kept: {}", error);
    return;
  }
  // The token is the player's key to the board.
  std::error_code ec;
  // Only the owner may read or write the file. A failure here is ignored and the saved identity
  // stays.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
}

void WorldLeaderboard::KeepRun(const std::string& replay) {
  // Memory comes first: with no folder, or after a failed write, the run can still be sent in this
  // session.
  run_ = replay;
  if (folder_.empty()) return;
  std::string error;
  if (!WriteWholeFile(folder_ + "/" + kRunFile, replay, error))
    LogWarning("world leaderboard: the run is not kept for sending later: {}", error);
}

void WorldLeaderboard::DropRun() {
  // Both copies must go, or the next Open would load the file and send the run again. A file that
  // is already missing is no error.
  run_.reset();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove(folder_ + "/" + kRunFile, ec);
}

}  // namespace fc
