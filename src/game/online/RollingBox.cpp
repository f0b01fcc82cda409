/*
 * Shows a tappable promotion box on chosen runs and opens a store link when it is tapped.
 * Activation hides the parts; the start sequence may show them again and starts the link fetch
 * beside its own wait for the arrow. The fetch and the tap meet only in the shared storeData, so a
 * tap uses whichever links are there at that moment.
 */
#include "game/online/RollingBox.h"

#include <algorithm>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "game/online/OnlineAddress.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/Http.h"
#include "platform/services/System.h"

namespace fc {

StoreData RollingBox::storeData;

// Both links pass the same check and the first bad one rejects the whole answer, so a fetched link
// never stands beside an unset one.
std::optional<StoreData> StoreData::FromAnswer(std::string_view body, std::string& problem) {
  std::string error;
  const nlohmann::json doc = ParseJson(body, &error);
  if (!doc.is_object()) {
    problem = doc.is_discarded() ? "the answer is " + error : "the answer is no JSON object";
    return std::nullopt;
  }
  StoreData links;
  for (const auto& [name, link] : {std::pair{"android", &links.android}, {"ios", &links.ios}}) {
    const nlohmann::json& member = MemberOf(doc, name);
    if (!member.is_string() || !System::IsOpenableLink(member.get_ref<const std::string&>())) {
      problem = fmt::format("the answer's \"{}\" is {}, not an http or https link", name,
                            member.is_null() ? "missing" : QuoteJson(member));
      return std::nullopt;
    }
    *link = member.get<std::string>();
  }
  return links;
}

void RollingBox::Fields(FieldVisitor& v) {
  v("FxManager", FxManager);
  v("Felesh", Felesh);
  v("Text", Text);
}

// The box's parts are hidden until the box decides to show itself.
void RollingBox::OnActivate() { ShowParts(false); }

void RollingBox::ShowParts(bool shown) {
  if (auto* picture = Object().Get<SpriteRenderer>()) picture->SetEnabled(shown);
  if (auto* tapArea = Object().Get<Collider2D>()) tapArea->SetEnabled(shown);
  if (SpriteRenderer* arrow = Felesh.Get()) arrow->SetEnabled(shown);
  if (TextLabel* label = Text.Get()) label->SetEnabled(shown);
}

// Every condition must hold, and without a System the box stays hidden. The click test is strict:
// with kMaxClicks at 1, a player who tapped once can still meet the box on a later listed run, and
// after two taps no more.
bool RollingBox::ShownThisRun() const {
  const GameDataManager data(GetEngine());
  const int played = data.GetData(keys::kGamePlayed);
  if (std::find(std::begin(kShowingRuns), std::end(kShowingRuns), played) == std::end(kShowingRuns)) return false;
  if (data.GetData(keys::kRollingClick) > kMaxClicks) return false;
  const System* system = GetEngine().GetService<System>();
  return system && !system->IsDesktopTestEnvironment();
}

Sequence RollingBox::Activation() {
  if (ShownThisRun()) ShowParts(true);
  StartSequence(GetStoreData());
  co_await Wait(4);
  // Only the arrow goes after 4 seconds; the picture, the label and the tap area stay.
  if (SpriteRenderer* arrow = Felesh.Get()) arrow->SetEnabled(false);
}

Sequence RollingBox::GetStoreData() {
  const std::string fallback = OnlineSetting(GetEngine(), "defaultStoreLink");
  // Set before the first wait, so a tap during the delay or the request already has a link to
  // open. A failed request or a rejected answer leaves it in place.
  storeData = {fallback, fallback};
  co_await Wait(1);
  HttpClient* http = GetEngine().GetService<HttpClient>();
  if (!http) co_return;
  const OnlineAddress address = OnlineAddress::Of(GetEngine(), "storeLinks");
  const HttpResult answer = co_await http->Get(address.url, address.timeout);
  if (!answer.ok()) co_return;
  std::string problem;
  if (std::optional<StoreData> fetched = StoreData::FromAnswer(answer.body, problem))
    storeData = std::move(*fetched);
  else
    LogWarning("store links: {}; the default link stays", problem);
}

// The box stays where the run starts: once the run is live, a tap on it is a flap.
void RollingBox::OnTapped() {
  if (!RunState::Enable) StartSequence(Tapped());
}

Sequence RollingBox::Tapped() {
  // Hiding the parts also turns the tap area off, which keeps a second tap during the 0.3 seconds
  // below from opening the store twice.
  ShowParts(false);
  if (SceneObject* fx = FxManager.Get()) SendMessage(*fx, "StartPowerup", Object().Position());
  co_await Wait(0.3f);
  GameDataManager data(GetEngine());
  if (System* system = GetEngine().GetService<System>())
    system->OpenLink(system->GetPlatform() == Platform::Android ? storeData.android : storeData.ios);
  data.AddData(keys::kRollingClick, 1);
}

}  // namespace fc
