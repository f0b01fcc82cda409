#pragma once
// A named set of stage blocks; the level generator picks one of them at random.
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace fc {

struct StageObjects {
  std::string StageName;
  std::vector<TemplateRef> StageTemplates;

  void Fields(FieldVisitor& v) {
    v("StageName", StageName);
    v("StageTemplates", StageTemplates);
  }
};

}  // namespace fc
