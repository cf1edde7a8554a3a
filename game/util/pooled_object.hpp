#pragma once
// A member of the object pool (ObjectPooling): idle (switched off, in the pool's list) or in
// use (taken, placed and switched on by Initialize). Each kind adds what it carries: nothing
// (BasicPooledObject), a sound emitter (AudioPooledObject), an effect (GameEffectPooledObject).
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class PooledObject : public Component {
 public:
  enum class Kind { Basic, Audio, Effect };

  struct PooledObjectSettings {
    Vec3 position{0.0f};
    bool enabled = true;
    PooledObjectSettings() = default;
    explicit PooledObjectSettings(bool enabled) : enabled(enabled) {}
    PooledObjectSettings(const Vec3& position, bool enabled) : position(position), enabled(enabled) {}
    virtual ~PooledObjectSettings() = default;
  };

  virtual Kind kind() const = 0;
  // Made by the pool: switched off until taken.
  virtual void OnCreate();
  // Placed at the settings' position, switched on or off as they say.
  virtual void Initialize(const PooledObjectSettings& settings);
  virtual void OnReturn() {}

  // The pool's bookkeeping: whether the member waits in the list, and a count of its uses,
  // so a return scheduled for one use never returns a later one.
  bool idle = false;
  uint32_t use = 0;
};

class BasicPooledObject : public ComponentOf<BasicPooledObject, PooledObject> {
 public:
  Kind kind() const override { return Kind::Basic; }
};

}  // namespace velora
