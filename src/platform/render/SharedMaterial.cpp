/*
 * Extends Component's message table with SetTexture, once, on the first call.
 */
#include "platform/render/SharedMaterial.h"

namespace fc {

const MessageTable& SharedMaterial::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages()).On("SetTexture", &SharedMaterial::SetTexture);
  return t;
}

}  // namespace fc
