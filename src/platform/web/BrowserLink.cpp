/*
 * Opens a web address in a new browser tab by calling the page's window.open.
 */
#include "platform/web/BrowserLink.h"

#include <emscripten/emscripten.h>

#include <string>

namespace fc {

// The view need not end in a zero byte, but UTF8ToString reads up to one, so the address is first
// copied into a string.
void OpenInNewTab(std::string_view url) {
  const std::string link(url);
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, link.c_str());
}

}  // namespace fc
