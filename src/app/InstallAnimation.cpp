#include "app/Install.h"

namespace fc {

void InstallAnimation(Engine&, const Options&, Automation&) {}

}  // namespace fc
