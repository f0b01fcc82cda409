#pragma once
// Looks up the device's country once per activation and keeps a small code for it in the saved
// data. Its object survives scene loads.
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class IPCheck : public Component {
 public:
  FC_COMPONENT(IPCheck)
  // Searched in this order; a country's code is its place in the list, counted from 1.
  static constexpr std::array<std::string_view, 15> kCountries = {
      "Germany", "Brazil", "Denmark", "Finland", "France",   "Italy",    "Japan",  "Korea",
      "Netherlands", "Norway", "Russia", "Spain", "Sweden", "Thailand", "Turkey"};
  // The code of the first listed name found anywhere in `answer` (case matters); 0 for none.
  static int CountryCode(std::string_view answer);

  void Start() override { StartSequence(Activation()); }
  Sequence CheckIP();

 private:
  Sequence Activation();
};

}  // namespace fc
