/*
 * Turns HTTP requests into calls on the store and the verification queue, and runs the listening
 * socket from bind to shutdown. Construction opens the database, builds the queue on it and
 * registers the routes; Bind must then succeed before Serve or ServeInBackground, and Stop ends
 * both ways of serving. A submitted run passes the rate limits, the token lookup and the replay
 * checks, is stored as pending and wakes the queue; its verdict is read later through the run's
 * own address. Handlers may run on several pool threads at once, sharing the store, the limiters
 * and the queue.
 */
#include "server/LeaderboardServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/replay/ReplayRules.h"
#include "server/DisplayName.h"
#include "server/Secrets.h"
#include "server/WallClock.h"

namespace fc::server {
namespace {
using nlohmann::json;

// A replay's lease: its playback's limit and time to spare for writing the verdict.
constexpr auto kLeaseSpare = std::chrono::seconds(30);

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& message) { Reply(res, status, {{"error", message}}); }

// Gives an empty string when the header is missing or has another scheme. The match is
// case-sensitive: "Bearer abc" gives "abc", "bearer abc" nothing.
std::string BearerToken(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  return header.starts_with(kBearer) ? header.substr(kBearer.size()) : std::string();
}

// Takes plain decimal digits only, so a sign or a space gives nullopt. Eighteen digits reach
// 999999999999999999 at most, which fits int64_t, so stoll cannot overflow; leading zeros count
// towards the length.
std::optional<int64_t> IdIn(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(text);
}

json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"run", e.runId}, {"player", e.playerId}};
}

const char* StatusText(int status) {
  switch (status) {
    case 404:
      return "there is nothing at this address";
    case 405:
      return "this address does not take that method";
    case 408:
      return "the request took too long to arrive";
    case 413:
      return "the request is too large";
    case 414:
      return "the address is too long";
    default:
      return "the request cannot be served";
  }
}

}  // namespace

// The limiters read settings_, not the parameter, which has been moved from by then; settings_ is
// declared first, so it is ready. Per-minute limits are divided by 60 into per-second rates: the
// defaults give 5/60 with 5, 12/60 with 6, and 20 with 40.
LeaderboardServer::LeaderboardServer(ServerSettings settings)
    : settings_(std::move(settings)),
      registrations_(settings_.limits.registrationsPerMinute / 60,
                     std::max(1.0, settings_.limits.registrationsPerMinute)),
      submissions_(settings_.limits.submissionsPerMinute / 60,
                   std::max(1.0, settings_.limits.submissionsPerMinute / 2)),
      requests_(settings_.limits.requestsPerSecond, std::max(1.0, settings_.limits.requestsPerSecond * 2)) {
  store_ = OpenStore(settings_.database);
  store_->Migrate();
  // A SQLite file has this server alone: a lease left in it is of a server that stopped mid-way.
  // Servers on PostgreSQL wait for the lease's end, since the server holding it may be running.
  if (!settings_.database.starts_with("postgres")) store_->ReleaseLeases();
  const int workers = settings_.workers > 0 ? settings_.workers : std::max(1u, std::thread::hardware_concurrency());
  // The lease must outlast the longest playback, or another server could claim a run that is still
  // being played: a 20-second timeout gives a 50-second lease.
  const auto lease = std::chrono::duration_cast<std::chrono::seconds>(settings_.verifier.timeout) + kLeaseSpare;
  queue_ = std::make_unique<VerificationQueue>(*store_, ReplayVerifier(settings_.verifier), workers, lease);
  http_ = std::make_unique<httplib::Server>();
  Route();
}

// Stop joins the serving thread; destroying a std::thread that is still joinable would end the
// program.
LeaderboardServer::~LeaderboardServer() { Stop(); }

bool LeaderboardServer::Bind() {
  const int threads = std::max(1, settings_.httpThreads);
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_->set_payload_max_length(settings_.limits.maxRequestBytes);
  http_->set_read_timeout(settings_.limits.readTimeoutSeconds);
  http_->set_write_timeout(settings_.limits.writeTimeoutSeconds);
  http_->set_keep_alive_timeout(5);
  // The library listens with a queue of 5 connections, and a crowd of clients arriving at once
  // finds the rest reset: the listening socket, seen as it is made, is given a longer queue.
  int listening = -1;
  // Setting this callback replaces the library's own, so the default options are applied here by
  // hand before the socket is noted.
  http_->set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  port_ = settings_.port == 0 ? http_->bind_to_any_port(settings_.host)
                              : (http_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
  constexpr int kListenQueue = 1024;
  if (port_ > 0 && listening >= 0) ::listen(listening, kListenQueue);
  return port_ > 0;
}

// Blocks the caller until listening ends. listening_ is set before the blocking call and served_
// after it, which is how Stop knows that there is something to wait for and when it is over.
void LeaderboardServer::Serve() {
  queue_->Start();
  listening_ = true;
  http_->listen_after_bind();
  served_ = true;
}

void LeaderboardServer::ServeInBackground() {
  queue_->Start();
  // The port listens from Bind on: a client that comes before the thread accepts waits in its queue.
  listening_ = true;
  serving_ = std::thread([this] {
    http_->listen_after_bind();
    served_ = true;
  });
}

// Listening ends before the queue stops, so no request handler is left to wake a stopped queue. A
// repeated call finds served_ set and the thread already joined, and goes straight on to the
// queue.
void LeaderboardServer::Stop() {
  // A signal's watcher and the thread that served may both stop the server; the second waits
  // for the first and finds it done.
  const std::lock_guard lock(stopping_);
  if (listening_) {
    // The library's stop does nothing until its listening has begun: a server stopped in the
    // moment after it was started would otherwise listen for ever.
    while (!served_) {
      http_->stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (serving_.joinable()) serving_.join();
  } else if (http_) {
    http_->stop();
  }
  if (queue_) queue_->Stop();
}

void LeaderboardServer::Route() {
  httplib::Server& h = *http_;
  // Every request counts against its address first.
  h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (requests_.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
    // The header takes whole seconds, so the wait is rounded up: 0.3 becomes 1, where cutting it
    // off would give 0 and invite an immediate retry.
    res.set_header("Retry-After", std::to_string(static_cast<int>(std::ceil(requests_.RetryAfter(req.remote_addr)))));
    Fail(res, 429, "too many requests from this address; try again later");
    return httplib::Server::HandlerResponse::Handled;
  });
  h.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) Fail(res, res.status, StatusText(res.status));
  });
  h.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "flapclimb-server: %s %s: %s\n", req.method.c_str(), req.path.c_str(), ex.what());
    }
    Fail(res, 500, "the server failed to answer; try again later");
  });

  h.Post("/api/players", [this](const httplib::Request& req, httplib::Response& res) {
    // Counted before the body is looked at, so a malformed or rejected registration uses up the
    // allowance too.
    if (!registrations_.Allow(req.remote_addr)) return Fail(res, 429, "too many players registered from this address");
    // With exceptions turned off, bad JSON parses to a discarded value, which is no object and so
    // gets the 400 below; a missing name becomes null and fails the string test.
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.value("name", json()).is_string())
      return Fail(res, 400, "the body must be {\"name\": \"...\"}");
    const std::string name = body["name"].get<std::string>();
    if (const auto problem = DisplayNameProblem(name)) return Fail(res, 422, *problem);
    const std::string token = NewToken();
    // The store is given only the token's hash, so the reply below is the player's one chance to
    // learn the token itself.
    const int64_t id = store_->AddPlayer(name, Sha256Hex(token), WallSeconds());
    Reply(res, 201, {{"player", id}, {"name", name}, {"token", token}});
  });

  h.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string token = BearerToken(req);
    const std::string tokenHash = token.empty() ? std::string() : Sha256Hex(token);
    const std::optional<PlayerRow> player = token.empty() ? std::nullopt : store_->PlayerByToken(tokenHash);
    if (!player) return Fail(res, 401, "a run needs the token its player was registered with (Authorization: Bearer)");
    // Keyed by the hash of a token already matched to a player, and counted before the replay is
    // read, so refused replays use up the allowance as well.
    if (!submissions_.Allow(tokenHash)) {
      res.set_header("Retry-After", std::to_string(static_cast<int>(std::ceil(submissions_.RetryAfter(tokenHash)))));
      return Fail(res, 429, "this player has submitted too many runs; try again later");
    }
    Replay replay;
    if (const std::string refusal = ReplayRefusal(req.body, FLAPCLIMB_VERSION, replay); !refusal.empty())
      return Fail(res, 422, "the replay is refused: " + refusal);
    if (replay.endTick > settings_.limits.maxTicks)
      return Fail(res, 422,
                  fmt::format("the replay is refused: it lasts {} ticks, more than the {} this server plays",
                              replay.endTick, settings_.limits.maxTicks));
    if (!replay.endScore) return Fail(res, 422, "the replay is refused: its end claims no score (end.score)");
    // What is kept and played is the replay as the game writes it. A run is known by what was
    // played, whatever start values come with it, so that a copy of another player's run with a
    // saved value changed is the same run.
    const json played = ReplayToJson(replay);
    const std::string canonical = played.dump();
    const std::string digest =
        Sha256Hex(json::array({played["seed"], played["scene"], played["config"], played["input"], played["end"]}).dump());
    const std::optional<int64_t> run = store_->AddRun(player->id, canonical, digest, *replay.endScore, WallSeconds());
    if (!run) return Fail(res, 409, "this replay has been submitted before");
    // Woken only after the run is stored, so that a worker that looks can find it.
    queue_->Wake();
    Reply(res, 202, {{"run", *run}, {"state", "pending"}});
  });

  h.Get(R"(/api/runs/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    // The route's pattern lets only digits through, so IdIn fails here just for numbers of more
    // than 18 digits, and those get the same 404 as an unknown run.
    const auto id = IdIn(req.matches[1]);
    const std::optional<RunRow> run = id ? store_->Run(*id) : std::nullopt;
    if (!run) return Fail(res, 404, "there is no such run");
    json body = {{"run", run->id}, {"player", run->playerId}, {"state", run->state}};
    if (run->state == "accepted") {
      body["score"] = run->score;
      // The rank is that of the player's best run, which may be another one: a run of 30 by a
      // player whose best of 41 stands third is answered with score 30 and rank 3.
      if (const auto best = store_->BestOf(run->playerId)) body["rank"] = best->rank;
    }
    if (run->state == "refused") body["reason"] = run->reason;
    Reply(res, 200, body);
  });

  h.Get(R"(/api/runs/(\d+)/replay)", [this](const httplib::Request& req, httplib::Response& res) {
    const auto id = IdIn(req.matches[1]);
    const std::optional<std::string> replay = id ? store_->ReplayOf(*id) : std::nullopt;
    if (!replay) return Fail(res, 404, "there is no accepted run of that number");
    res.set_content(*replay, "application/json");
  });

  h.Get(R"(/api/runs/(\d+)/ghost)", [this](const httplib::Request& req, httplib::Response& res) {
    const auto id = IdIn(req.matches[1]);
    const std::optional<std::string> ghost = id ? store_->GhostOf(*id) : std::nullopt;
    if (!ghost) return Fail(res, 404, "there is no ghost of an accepted run of that number");
    res.set_content(*ghost, "application/json");
  });

  h.Get("/api/top", [this](const httplib::Request& req, httplib::Response& res) {
    constexpr int64_t kMaxCount = 100;
    // A missing count means 10. A sign, letters or an empty value fail in IdIn, and 0 or 101 fail
    // the range below, all with 400.
    const std::optional<int64_t> count = req.has_param("count") ? IdIn(req.get_param_value("count")) : 10;
    if (!count || *count < 1 || *count > kMaxCount)
      return Fail(res, 400, fmt::format("count must be a whole number from 1 to {}", kMaxCount));
    json entries = json::array();
    for (const BoardEntry& e : store_->Top(*count)) entries.push_back(EntryJson(e));
    Reply(res, 200, {{"entries", entries}});
  });

  h.Get(R"(/api/players/(\d+)/best)", [this](const httplib::Request& req, httplib::Response& res) {
    const auto id = IdIn(req.matches[1]);
    const std::optional<BoardEntry> best = id ? store_->BestOf(*id) : std::nullopt;
    if (!best) return Fail(res, 404, "that player has no accepted run");
    Reply(res, 200, EntryJson(*best));
  });

  h.Get("/api/health", [this](const httplib::Request&, httplib::Response& res) {
    Reply(res, 200, {{"ok", true}, {"pending", store_->PendingCount()}});
  });
}

}  // namespace fc::server
