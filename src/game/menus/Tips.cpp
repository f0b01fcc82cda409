/*
 * Filters a JSON list down to its non-empty strings and hands it out as an engine service, with a
 * shared empty list standing in when none is installed.
 */
#include "game/menus/Tips.h"

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {

Tips Tips::Load(const std::string& file) {
  Tips tips;
  const std::vector<nlohmann::json> entries = ReadContentList(file);
  for (size_t i = 0; i < entries.size(); ++i) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (entries[i].is_string() && !entries[i].get_ref<const std::string&>().empty())
      tips.tips_.push_back(entries[i].get<std::string>());
    else
      LogError("{}: tip {} is {}, not a text; left out", file, i, entries[i].dump());
  }
  return tips;
}

const Tips& Tips::Of(const Engine& engine) {
  static const Tips kNone;
  const Tips* installed = engine.GetService<Tips>();
  return installed ? *installed : kNone;
}

}  // namespace fc
