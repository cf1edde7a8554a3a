#pragma once
// Base of all behaviour attached to a GameObject. The scene calls the hooks at fixed moments:
// Awake once when the component first exists in an active object, OnEnable/OnDisable when it
// starts or stops receiving updates, Start once before its first update, FixedUpdate every fixed
// step, LateFixedUpdate at the end of every fixed step (for components that ask for it),
// Update every frame, LateUpdate after all frame updates, OnDestroy once at the end.
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engine/sequence/sequence.hpp"

namespace velora {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public SequenceOwner {
 public:
  Component() = default;
  // Copies only the component's own settings; the clone is attached by the scene.
  Component(const Component& other)
      : SequenceOwner(),
        enabled_(other.enabled_),
        receivesLateFixedUpdate_(other.receivesLateFixedUpdate_),
        familyMarks_(other.familyMarks_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  // On an object (components are made first and attached after), and not destroyed.
  bool attached() const { return owner_ != nullptr && !destroyed_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a sequence owned by this component. It runs at once until its first wait, and ends
  // silently when the owning object is switched off or destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();

  // Templates clone their components; components derive from ComponentOf<T> to be clonable.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  virtual const char* TypeName() const { return "Component"; }

  // Bits a family of component classes sets in its base's constructor (the UI marks its
  // graphics, selectables, groups, rects and scroll views), so that a walk over every
  // component of many objects each frame tells them apart without a dynamic_cast apiece.
  // Each family defines its own bits; 0 for a component of none.
  std::uint32_t familyMarks() const { return familyMarks_; }

 protected:
  void AddFamilyMark(std::uint32_t mark) { familyMarks_ |= mark; }
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults of FixedUpdate, Update and LateUpdate tell the scene that the component's class
  // has no such hook, and it stops calling it: most components have none, and walking them all
  // adds up over every step. So an override never calls these defaults.
  virtual void FixedUpdate() { LacksHook(Hook::Fixed); }
  // After every component's FixedUpdate, the physics and the fixed-step sequences of the same
  // step: what must see the step's final poses (a camera following a pawn). Only components
  // that called ReceiveLateFixedUpdate() in their constructor get it.
  virtual void LateFixedUpdate() {}
  void ReceiveLateFixedUpdate() { receivesLateFixedUpdate_ = true; }
  virtual void Update() { LacksHook(Hook::Frame); }
  virtual void LateUpdate() { LacksHook(Hook::Late); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool receivesLateFixedUpdate_ = false;
  std::uint32_t familyMarks_ = 0;
  // FixedUpdate, LateFixedUpdate, Update and LateUpdate, as the scene keeps a list of the
  // components for each.
  enum class Hook { Fixed, LateFixed, Frame, Late };
  static constexpr int HOOK_COUNT = 4;
  void LacksHook(Hook hook);
  // Whether the scene lists it for the hook: late fixed steps only on request, the others
  // until the default hook reports that its class has none.
  bool WantsHook(int hook) const {
    return hook == static_cast<int>(Hook::LateFixed) ? receivesLateFixedUpdate_ : !lacksHook_[hook];
  }
  bool lacksHook_[HOOK_COUNT] = {false, false, false, false};  // its class has only the default
  int hookSlots_[HOOK_COUNT] = {-1, -1, -1, -1};  // index in the scene's list per hook, -1 when not in it
  bool inUpdates_ = false;      // the scene has listed it for its hooks
};

// Gives a component type its Clone() through its copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const char* TypeName() const override { return typeid(Derived).name(); }
};

}  // namespace velora
