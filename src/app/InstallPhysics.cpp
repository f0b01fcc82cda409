#include "app/Install.h"

namespace fc {

void InstallPhysics(Engine&, const Options&, Automation&) {}

}  // namespace fc
