/*
 * Builds configuration keys from a short name and reads them, falling back to empty text or the
 * built-in timeout when there is no Config service.
 */
#include "game/online/OnlineAddress.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/services/Config.h"

namespace fc {

OnlineAddress OnlineAddress::Of(Engine& engine, std::string_view name) {
  OnlineAddress address;
  if (const Config* config = engine.GetService<Config>()) {
    // The name storeLinks reads online.storeLinksUrl and online.storeLinksTimeout.
    address.url = config->GetText(fmt::format("online.{}Url", name));
    address.timeout = config->GetFloat(fmt::format("online.{}Timeout", name), address.timeout);
  }
  return address;
}

std::string OnlineSetting(Engine& engine, std::string_view name) {
  const Config* config = engine.GetService<Config>();
  return config ? config->GetText(fmt::format("online.{}", name)) : "";
}

}  // namespace fc
