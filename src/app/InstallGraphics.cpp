#include "app/Install.h"

namespace fc {

void InstallGraphics(Engine&, const Options&, Automation&) {}

}  // namespace fc
