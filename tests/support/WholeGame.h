#pragma once
// The whole game in this process, wired as the executable wires it: headless, a fixed frame time,
// a fresh settings store, the shipped assets. For tests that look at what the player sees
// (rendered frames, where things stand on the screen) many times over, which a game process
// answering one request at a time would make slow. Requests are the automation protocol's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "game/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace fc::test {

class WholeGame {
 public:
  // `config`: the --config overrides; by default no ads show.
  explicit WholeGame(uint64_t seed = 1,
                     std::vector<std::pair<std::string, std::string>> config = {{"ads.mode", "never"}})
      : dir_(std::filesystem::temp_directory_path() /
             ("flapclimb-whole-" + std::to_string(getpid()) + "-" + std::to_string(++Counter()))) {
    SetLogQuiet(true);
    std::filesystem::remove_all(dir_);
    Options options;
    options.headless = true;
    options.automation = true;
    options.dataDir = dir_.string();
    options.config = std::move(config);
    EngineSettings settings;
    settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
    settings.fixedFrameTime = true;
    settings.drawEveryFrame = false;
    settings.seed = seed;
    engine_ = std::make_unique<Engine>(settings);
    InstallServices(*engine_, options, automation_);
    InstallPhysics(*engine_, options, automation_);
    InstallGraphics(*engine_, options, automation_);
    InstallAnimation(*engine_, options, automation_);
    InstallAudio(*engine_, options, automation_);
    RegisterGameComponents(*engine_);
    LoadGameContent(*engine_, engine_->AssetFile("data"));
    const std::string error = engine_->LoadSceneNow(0);
    EXPECT_EQ(error, "");
  }
  ~WholeGame() {
    engine_->Shutdown();
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  WholeGame(const WholeGame&) = delete;
  WholeGame& operator=(const WholeGame&) = delete;

  // One automation request; a refused one fails the test that sent it.
  nlohmann::json Ask(const nlohmann::json& request) {
    nlohmann::json reply = automation_.Answer(*engine_, request.dump());
    EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
    return reply;
  }
  void Advance(double seconds) { Ask({{"cmd", "advance"}, {"seconds", seconds}}); }
  void Send(const std::string& object, const std::string& message) {
    Ask({{"cmd", "send"}, {"object", object}, {"message", message}});
  }
  void Send(const std::string& object, const std::string& message, int arg) {
    Ask({{"cmd", "send"}, {"object", object}, {"message", message}, {"arg", arg}});
  }
  void SetSetting(const std::string& key, int value) { Ask({{"cmd", "settings.set"}, {"key", key}, {"value", value}}); }
  // The boot scene's loading overlay, then the game scene settled on its main menu.
  void BootToMainMenu() {
    Advance(2.1);
    Advance(3.0);
  }

  // Draws the current moment and reads it back.
  Pixels Frame() {
    engine_->DrawNow();
    return renderer().ReadPixels();
  }

  Engine& engine() { return *engine_; }
  Automation& automation() { return automation_; }
  Renderer& renderer() { return *engine_->GetService<Renderer>(); }
  SceneObject* Find(const std::string& path) { return engine_->GetScene().FindByPath(path); }

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }

  std::filesystem::path dir_;
  Automation automation_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fc::test
