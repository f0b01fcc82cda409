#pragma once
// Links open in a new tab of the page's browser, cut off from the game's page.
#include <string_view>

namespace fc {

void OpenInNewTab(std::string_view url);

}  // namespace fc
