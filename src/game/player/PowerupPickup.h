#pragma once
// Shield and turbo pickups in the shaft. They notice the character themselves: on its touch a
// pickup switches its own trigger off, asks the character to start its power-up and goes. The
// character may refuse the start (another power-up runs); the pickup is gone either way.
#include "platform/core/Component.h"

namespace fc {

class PowerupPickup : public Component {
 public:
  void OnTriggerEnter(const Contact& contact) override;

 protected:
  virtual const char* StartMessage() const = 0;
};

class ShieldPowerup : public PowerupPickup {
 public:
  FC_COMPONENT(ShieldPowerup)

 protected:
  const char* StartMessage() const override { return "ShieldStart"; }
};

class TurboPowerup : public PowerupPickup {
 public:
  FC_COMPONENT(TurboPowerup)

 protected:
  const char* StartMessage() const override { return "TurboStart"; }
};

}  // namespace fc
