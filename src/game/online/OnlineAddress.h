#pragma once
// Where an online extra fetches from, as the deployment sets it in online.json: the address
// "online.<name>Url" (empty: offline) and the timeout "online.<name>Timeout" in seconds.
#include <string>
#include <string_view>

namespace fc {

class Engine;

struct OnlineAddress {
  std::string url;
  float timeout = 20;

  static OnlineAddress Of(Engine& engine, std::string_view name);
};

// A text of online.json; empty when there is no configuration.
std::string OnlineSetting(Engine& engine, std::string_view name);

}  // namespace fc
