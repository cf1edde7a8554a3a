/*
 * Runs the life cycle of an object's components as they are attached and as the object is switched
 * on or off or changes parent. SetActive and OnParentChanged both lead to
 * RefreshActiveInHierarchy, which settles the new state of the subtree and then calls Activate or
 * Deactivate on the objects that changed. The awoken_ and enabledCalled_ flags keep Awake to one
 * call and OnEnable and OnDisable paired, even when hooks re-enter this code.
 */
#include "engine/scene/game_object.hpp"

#include "engine/scene/scene.hpp"

namespace velora {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  // In a scene that is not running, or on an inactive object, Awake is put off until Activate.
  if (!scene_->running() || !activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake can destroy or disable the component, switch the object off, or already have led to
  // OnEnable, so the state is checked again.
  if (c.destroyed_ || !activeInHierarchy_ || !c.enabled_ || c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
  if (c.enabledCalled_) scene_->AddToUpdates(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  // An object whose own state stays leaves its subtree as it is (a rider moved from its seat
  // to the scene's root): nothing to walk, nothing to allocate.
  const Transform* own = transform_.parent();
  if ((activeSelf_ && (!own || own->gameObject().activeInHierarchy_) && !destroyRequested_) == activeInHierarchy_) return;
  // First settle the flags of the whole subtree, then run the hooks, so a hook that searches
  // its children already sees their new state.
  Scene& scene = *scene_;
  if (scene.activationChanges_.size() == scene.activationDepth_) scene.activationChanges_.emplace_back();
  // Hooks can switch other objects and enter here again, so each nesting depth has its own list;
  // the walk stack is shared because no hook runs while it is in use.
  std::vector<GameObject*>& changed = scene.activationChanges_[scene.activationDepth_];
  changed.clear();
  std::vector<GameObject*>& stack = scene.activationWalk_;
  stack.clear();
  stack.push_back(this);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    const Transform* parent = o->transform_.parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    const bool now = o->activeSelf_ && parentActive && !o->destroyRequested_;
    if (now == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = now;
    changed.push_back(o);
    // Pushed in reverse so that the first child is popped, and its hooks run, first.
    for (auto it = o->transform_.children().rbegin(); it != o->transform_.children().rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  struct Nested {
    size_t& depth;
    explicit Nested(size_t& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
  } nested(scene.activationDepth_);
  for (GameObject* o : changed) {
    // Reads the flag afresh, since an earlier hook in this loop may have switched the object back.
    if (o->activeInHierarchy_)
      o->Activate();
    else
      o->Deactivate();
  }
}

void GameObject::Activate() {
  if (!scene_->running()) return;
  // By index, with the size read each time, because Awake or OnEnable may add components and
  // reallocate the vector.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (!activeInHierarchy_ || c.destroyed_ || !c.enabled_ || c.enabledCalled_) continue;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (c.enabledCalled_) scene_->AddToUpdates(c);
  }
}

void GameObject::Deactivate() {
  if (!scene_->running()) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Comes before the enabledCalled_ test because StartSequence does not ask whether the
    // component is enabled.
    scene_->sequences().StopAllOwnedBy(&c);
    if (!c.enabledCalled_) continue;
    c.enabledCalled_ = false;
    scene_->RemoveFromUpdates(c);
    c.OnDisable();
  }
}

void GameObject::SendTriggerEnter(Collider& other) {
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyed_) components_[i]->OnTriggerEnter(other);
}
void GameObject::SendTriggerExit(Collider& other) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyed_) components_[i]->OnTriggerExit(other);
}
void GameObject::SendCollisionEnter(const Collision& collision) {
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyed_) components_[i]->OnCollisionEnter(collision);
}
void GameObject::SendCollisionExit(const Collision& collision) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->awoken_ && !components_[i]->destroyed_) components_[i]->OnCollisionExit(collision);
}

}  // namespace velora
