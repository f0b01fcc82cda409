// A purchase pays and delivers in one store transaction: a game killed at any moment around
// purchases keeps every one it finished, and never the burgers without the goods or the reverse.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <thread>

#include "game/Modules.h"
#include "game/core/CharacterCatalogue.h"
#include "game/core/GameDataManager.h"
#include "game/core/SettingsKeys.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

// Written to the store before the first round, and the sum that the checks measure spending
// against. At a price of 7 it covers 142,857 purchases.
constexpr int kStartingWallet = 1'000'000;

class PurchaseKillTest : public ::testing::Test {
 protected:
  // Clears what an earlier run may have left, then seeds the wallet through a store that lives for
  // this one statement, so the parent holds no store object when it forks.
  PurchaseKillTest() {
    SetLogQuiet(true);
    fs::remove_all(dir_);
    SettingsStore(dir_.string()).SetInt(keys::kWallet, kStartingWallet);
  }
  ~PurchaseKillTest() override { fs::remove_all(dir_); }

  // Runs `buyer` in a child process (its engine's store on dir_) until it is killed, `rounds`
  // times, each kill at a random moment once the child has finished a first purchase; `check`
  // then reads what the store kept, given how many purchases the child reported finished (and may
  // set it up for the next round).
  void KillRounds(int rounds, int maxDelayMicros, const std::function<void(Engine&, const std::function<void()>&)>& buyer,
                  const std::function<void(SettingsStore&, int reported, int round)>& check) {
    // Seeded afresh on each run, so the kills land at different moments every time; the round
    // number in a failure message does not reproduce them.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round) {
      int report[2];
      ASSERT_EQ(pipe(report), 0);
      const pid_t pid = fork();
      // The child must never return from this block, or it would carry on running the tests as a
      // second copy of the parent.
      if (pid == 0) {
        close(report[0]);
        EngineSettings settings;
        settings.assetsDir = FLAPCLIMB_TEST_ASSETS "/game";
        settings.fixedFrameTime = true;
        Engine engine(settings);
        engine.AddService(std::make_unique<SettingsStore>(dir_.string()));
        int finished = 0;
        buyer(engine, [&] {
          ++finished;
          // Sends the running total, not a mark for each purchase, so the last number read is the
          // whole count. A write this small enters a pipe in one piece, so the kill cannot leave
          // half a number.
          [[maybe_unused]] ssize_t n = write(report[1], &finished, sizeof finished);
        });
        // Holds a child whose buyer has returned until the kill comes.
        for (;;) pause();
      }
      // The parent must give up its own writing end, or the reading loop after the kill would wait
      // for ever instead of meeting the end of the pipe.
      close(report[1]);
      int reported = 0;
      // Waits for the first report, so the kill cannot fall while the engine is still starting. A
      // child that dies before reporting closes the pipe, and the short read fails the round.
      ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported)) << "round " << round;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayMicros)(random)));
      ASSERT_EQ(kill(pid, SIGKILL), 0);
      // The child must be gone before the parent opens the same store.
      ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
      // Reads what the child reported up to its death: after 2, 3 and 4 are read, `reported` is 4.
      for (int n = 0; read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
      close(report[0]);
      SettingsStore store(dir_.string());
      ASSERT_TRUE(store.MovedAsidePath().empty()) << "round " << round;
      check(store, reported, round);
      // An ASSERT inside `check` leaves only that function, so the failure has to be looked for
      // here to stop the remaining rounds.
      if (HasFatalFailure()) return;
    }
  }

  // Holds the parent's process id, so test processes running side by side use separate
  // directories. It is worked out before the fork, so the child gets the same path.
  fs::path dir_ = fs::temp_directory_path() / ("flapclimb-purchase-kill-" + std::to_string(getpid()));
};

TEST_F(PurchaseKillTest, AKilledGameNeverKeepsHalfAPurchase) {
  constexpr int kPrice = 7;
  KillRounds(
      50, 15000,
      [](Engine& engine, const std::function<void()>& finished) {
        GameDataManager data(engine);
        for (;;) {
          // The goods are added inside the callback that Spend runs, which puts payment and
          // delivery in one transaction. Adding them after Spend returned would leave a gap for
          // the kill.
          data.Spend(kPrice, [&] { data.AddData("Bought", 1); });
          finished();
          engine.RunFrame(0);
        }
      },
      [](SettingsStore& store, int reported, int round) {
        const int32_t bought = store.GetInt("Bought");
        // Holds however many purchases were made: after three, 999,979 burgers + 7 * 3 is
        // 1,000,000 again.
        ASSERT_EQ(store.GetInt(keys::kWallet) + kPrice * bought, kStartingWallet)
            << "round " << round << ": burgers paid and goods delivered differ";
        ASSERT_GE(bought, reported) << "round " << round << ": a finished purchase was lost";
      });
}

// The shop's own buttons, pressed in turn: each purchase kept must have been paid for exactly.
// Every round starts again from the full wallet and nothing bought.
TEST_F(PurchaseKillTest, AKilledShopNeverKeepsHalfOfAnyPurchase) {
  // The parent's own copies of the prices, used by the check; the child loads its content for
  // itself.
  const ShopTable shop;
  const CharacterCatalogue catalogue = CharacterCatalogue::Load(FLAPCLIMB_SOURCE_ASSETS "/data/characters.json");
  KillRounds(
      50, 4000,
      [](Engine& engine, const std::function<void()>& finished) {
        RegisterGameComponents(engine);
        LoadGameContent(engine, FLAPCLIMB_SOURCE_ASSETS "/data");
        ComponentRegistry& components = engine.Components();
        components.Register<UiRect>();
        components.Register<UiImage>();
        components.Register<UiText>();
        components.Register<Animator>();
        engine.AddService(std::make_unique<AnimationService>(engine));
        StoreSystem* store = engine.GetScene().Clone("templates/shop.json", {})->Get<StoreSystem>();
        const std::function<void()> buttons[] = {
            [&] { store->AddShield(); }, [&] { store->AddTurbo(); }, [&] { store->AddMagnet(); },
            [&] { store->Upgrade(StoreSystem::kShield); }, [&] { store->Upgrade(StoreSystem::kTurbo); },
            [&] { store->Upgrade(StoreSystem::kMagnet); }, [&] {
              // Buys the lowest-numbered character not yet owned and stops there, so each press
              // makes at most one purchase. Once all are owned the press does nothing.
              for (int n = 1; n < CharacterCatalogue::Of(engine).Count(); ++n)
                if (GameDataManager(engine).GetData(keys::OwnedKey(n)) == 0) return store->BuyCharacter(n);
            }};
        for (;;) {
          for (const auto& press : buttons) {
            press();
            // Reported after each press, including ones the shop refuses, so the number is no
            // count of purchases and the check below leaves it unused.
            finished();
          }
          engine.RunFrame(1.0f / 60);
        }
      },
      [&](SettingsStore& store, int, int round) {
        // Works out what the kept goods must have cost. Stock is number times price, and an
        // upgrade level costs the sum of its steps: level 2 is the first two prices together.
        int64_t cost = int64_t{store.GetInt(keys::kShieldNumber)} * shop.shield.price +
                       int64_t{store.GetInt(keys::kTurboNumber)} * shop.turbo.price +
                       int64_t{store.GetInt(keys::kMagnetNumber)} * shop.magnet.price;
        for (const std::string_view key : {keys::kShieldUpgrade, keys::kTurboUpgrade, keys::kMagnetUpgrade})
          cost += std::accumulate(shop.upgradePrices.begin(), shop.upgradePrices.begin() + store.GetInt(key), 0);
        for (int n = 1; n < catalogue.Count(); ++n)
          if (store.GetInt(keys::OwnedKey(n)) > 0) cost += catalogue.At(n).price;
        ASSERT_EQ(kStartingWallet - store.GetInt(keys::kWallet), cost)
            << "round " << round << ": the burgers spent and the goods kept differ";
        // Refills the wallet and clears the goods for the next child. This store object goes away
        // at the end of the round, before the next fork.
        store.SetInt(keys::kWallet, kStartingWallet);
        for (const std::string_view key : {keys::kShieldNumber, keys::kTurboNumber, keys::kMagnetNumber,
                                           keys::kShieldUpgrade, keys::kTurboUpgrade, keys::kMagnetUpgrade})
          store.SetInt(key, 0);
        for (int n = 1; n < catalogue.Count(); ++n) store.SetInt(keys::OwnedKey(n), 0);
      });
}

}  // namespace
}  // namespace fc
