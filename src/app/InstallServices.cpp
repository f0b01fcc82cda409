#include "app/Install.h"

namespace fc {

void InstallServices(Engine&, const Options&, Automation&) {}

}  // namespace fc
