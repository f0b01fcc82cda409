#include "game/online/IPCheck.h"

#include "game/core/GameDataManager.h"
#include "game/core/SettingsKeys.h"
#include "game/online/OnlineAddress.h"
#include "platform/core/Engine.h"
#include "platform/services/Http.h"

namespace fc {

int IPCheck::CountryCode(std::string_view answer) {
  for (size_t i = 0; i < kCountries.size(); ++i)
    if (answer.find(kCountries[i]) != std::string_view::npos) return static_cast<int>(i) + 1;
  return 0;
}

Sequence IPCheck::Activation() {
  GetScene().KeepAcrossLoads(Object());
  co_await Wait(0.2f);
  StartSequence(CheckIP());
}

Sequence IPCheck::CheckIP() {
  GameDataManager data(GetEngine());
  data.SetData(keys::kCountryName, 0);
  HttpClient* http = GetEngine().GetService<HttpClient>();
  if (!http) co_return;
  // No frame ever waits for the answer; the timeout only bounds how long a silent service keeps
  // its connection.
  const OnlineAddress address = OnlineAddress::Of(GetEngine(), "countryLookup");
  const HttpResult answer = co_await http->Get(address.url, address.timeout);
  // An error page may name any country: only a real answer counts.
  if (answer.ok()) data.SetData(keys::kCountryName, CountryCode(answer.body));
}

}  // namespace fc
