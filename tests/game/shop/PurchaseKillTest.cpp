// A purchase pays and delivers in one store transaction: a process killed at any moment around
// purchases keeps every one it finished, and never the burgers without the goods or the reverse.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "game/core/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

constexpr int kStartingWallet = 1'000'000;
constexpr int kPrice = 7;

TEST(PurchaseKillTest, AKilledGameNeverKeepsHalfAPurchase) {
  SetLogQuiet(true);
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-purchase-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  SettingsStore(dir.string()).SetInt("currency_burgar", kStartingWallet);

  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 50; ++round) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(report[0]);
      EngineSettings settings;
      settings.fixedFrameTime = true;
      Engine engine(settings);
      engine.AddService(std::make_unique<SettingsStore>(dir.string()));
      GameDataManager data(engine);
      for (;;) {
        data.Spend(kPrice, [&] { data.AddData("Bought", 1); });
        const int32_t bought = data.GetData("Bought");
        [[maybe_unused]] ssize_t n = write(report[1], &bought, sizeof bought);
        engine.RunFrame(0);
      }
    }
    close(report[1]);
    int32_t reported = 0;
    ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    for (int32_t n = 0; read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
    close(report[0]);

    const SettingsStore store(dir.string());
    const int32_t bought = store.GetInt("Bought");
    ASSERT_EQ(store.GetInt("currency_burgar") + kPrice * bought, kStartingWallet)
        << "round " << round << ": burgers paid and goods delivered differ";
    ASSERT_GE(bought, reported) << "round " << round << ": a finished purchase was lost";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fc
