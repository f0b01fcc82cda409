#include <memory>

#include "app/Install.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace fc {

void InstallAnimation(Engine& engine, const Options&, Automation&) {
  engine.AddService(std::make_unique<AnimationService>(engine));
  engine.Components().Register<Animator>();
}

}  // namespace fc
