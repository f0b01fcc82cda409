#include "app/Install.h"

namespace fc {

void InstallAudio(Engine&, const Options&, Automation&) {}

}  // namespace fc
