// Services costs: the end-of-frame commit of the settings store (a purchase's writes, one counter), and the per-frame drive of the
// web requests with nothing under way and with one request waiting for its answer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/services/SettingsStore.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

// A store on a directory of its own, removed afterwards.
template <class F>
void WithFreshStore(F&& body) {
  SetLogQuiet(true);
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    SettingsStore store(dir.string());
    body(store);
  }
  fs::remove_all(dir);
}

// Five writes, as a purchase makes them (wallet, ownership, selection, two counters), then the
// frame's commit.
void BM_SettingsCommitFiveWrites(benchmark::State& state) {
  WithFreshStore([&](SettingsStore& store) {
    int32_t n = 0;
    for (auto _ : state) {
      ++n;
      store.SetInt("currency_burgar", n);
      store.SetInt("ch_zo_" + std::to_string(n % 33 + 1), 1);
      store.SetInt("PlayerSelect", n % 34);
      store.SetInt("GamePlayed", n);
      store.SetText("LastTimePlayed", "10/10/2010 12:10:10 AM");
      store.Commit();
    }
  });
}
BENCHMARK(BM_SettingsCommitFiveWrites);

// The most common frame that writes at all: a flap moves the tap counter on.
void BM_SettingsFrameWithOneCounter(benchmark::State& state) {
  WithFreshStore([&](SettingsStore& store) {
    int32_t n = 0;
    for (auto _ : state) {
      store.SetInt("Tap", ++n);
      store.Commit();
    }
  });
}
BENCHMARK(BM_SettingsFrameWithOneCounter)->Unit(benchmark::kMicrosecond);

void BM_HttpDriveIdle(benchmark::State& state) {
  Engine engine;
  HttpClient http;
  for (auto _ : state) http.BeginFrame(engine);
}
BENCHMARK(BM_HttpDriveIdle);

// A listening socket that never accepts: the connection is made and the request sent by the
// kernel's backlog, and no answer ever comes.
void BM_HttpDriveOneRequestWaiting(benchmark::State& state) {
  SetLogQuiet(true);
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listener, 4);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  {
    Engine engine;
    HttpClient http;
    HttpRequest request = http.Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", 3600);
    for (int i = 0; i < 100; ++i) http.BeginFrame(engine);  // connected and sent
    for (auto _ : state) http.BeginFrame(engine);
    if (request.IsReady()) state.SkipWithError("the request ended early");
  }
  close(listener);
}
BENCHMARK(BM_HttpDriveOneRequestWaiting);

}  // namespace
}  // namespace fc
