#pragma once
// What the game asks of the system: the platform it runs as, opening a link in the user's
// browser or store, quitting. (Dates and times are in DateTime.h, the log in core/Log.h.)
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

// The platform the build runs as, a deployment setting (platform.name): the two phones, the two
// desktop test environments, or a plain desktop.
enum class Platform { Desktop, Android, Ios, MacTest, WindowsTest };

// "desktop", "android", "ios", "macos-test", "windows-test".
std::string_view PlatformName(Platform platform);
std::optional<Platform> ParsePlatform(std::string_view name);

class System : public Service {
 public:
  // `linkOpener`: the program that opens links (xdg-open), found on PATH when it has no '/'.
  System(Engine& engine, Platform platform, std::string linkOpener);

  Platform GetPlatform() const { return platform_; }
  bool IsPhone() const { return platform_ == Platform::Android || platform_ == Platform::Ios; }
  bool IsDesktopTestEnvironment() const {
    return platform_ == Platform::MacTest || platform_ == Platform::WindowsTest;
  }

  // Only http and https links open.
  static bool IsOpenableLink(std::string_view url);
  // Starts the link opener with the link as its one argument, with no shell in between. False,
  // after one log line, when the link is refused or the opener cannot be started.
  bool OpenLink(std::string_view url);
  // The links accepted for opening, in order, whether or not the opener could start.
  const std::vector<std::string>& OpenedLinks() const { return opened_; }

  void Quit();

  // Collects the openers that have ended.
  void EndFrame(Engine&) override;

 private:
  Engine& engine_;
  Platform platform_;
  std::string opener_;
  std::vector<std::string> opened_;
  std::vector<std::pair<pid_t, std::string>> running_;  // opener processes and their links
};

}  // namespace fc
