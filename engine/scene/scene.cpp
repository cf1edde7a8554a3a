/*
 * Owns the game objects, lists their components for the update hooks and destroys them in stages;
 * template prototypes live in a separate scene that is not running. New components wait in
 * pendingStarts_ until RunStarts, and only then do the update hooks reach them. Destroy on an
 * object merely marks and queues it; FlushDestroyed later frees it through DestroyNow, which first
 * purges the raw pointers held in the other lists. Removals leave empty entries in objects_ and
 * hookLists_, so stored indices stay right until FlushDestroyed closes the gaps.
 */
#include "engine/scene/scene.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace velora {
namespace {
Scene* activeScene = nullptr;
}

Scene::Scene(bool running) : running_(running) {}

Scene::~Scene() {
  sequences_.StopAll();
  // Components see OnDestroy only for a running scene; prototypes are just freed.
  if (running_) {
    // Makes a DestroyImmediate called from an OnDisable or OnDestroy hook queue the object instead
    // of freeing it inside this loop.
    ++iterating_;
    for (auto& o : objects_)
      if (o && !o->transform_.parent()) DestroyNow(*o);
    --iterating_;
  }
  objects_.clear();
  if (activeScene == this) activeScene = nullptr;
}

Scene& Scene::Active() {
  if (!activeScene) {
    static Scene fallback;
    activeScene = &fallback;
  }
  return *activeScene;
}
Scene* Scene::ActivePointer() { return activeScene; }
void Scene::SetActive(Scene* scene) { activeScene = scene; }

void Scene::Register(GameObject& object) {
  // This is the index the caller's next push_back fills, so Register must run before the push.
  object.slot_ = static_cast<int>(objects_.size());
  ++objectCount_;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  Register(object);
  objects_.push_back(std::move(owned));
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return object;
}

// Copies depth first and leaves each copy inactive, so Attach runs no hooks; the caller must
// finish with RefreshActiveInHierarchy on the returned root.
GameObject& Scene::CloneTree(const GameObject& original, Transform* parent) {
  GameObject& copy = CreateGameObject(original.name, parent);
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = false;  // hooks run once the whole tree exists
  copy.transform_.SetLocalPosition(original.transform_.localPosition);
  copy.transform_.SetLocalRotation(original.transform_.localRotation);
  copy.transform_.SetLocalScale(original.transform_.localScale);
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      Log::Error(std::string("component ") + c->TypeName() + " of " + original.name + " cannot be cloned");
      continue;
    }
    copy.Attach(std::move(clone));
  }
  for (const Transform* child : original.transform_.children()) CloneTree(child->gameObject(), &copy.transform_);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  GameObject& copy = CloneTree(original, parent);
  copy.RefreshActiveInHierarchy();
  return copy;
}

GameObject& Scene::Instantiate(const Template& original, Transform* parent) {
  return Instantiate(original.root(), parent);
}

GameObject& Scene::Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  GameObject& copy = CloneTree(original.root(), parent);
  // Set before the refresh, so Awake and OnEnable already see the final pose.
  copy.transform_.SetPositionAndRotation(position, rotation);
  copy.RefreshActiveInHierarchy();
  return copy;
}

void Scene::AddToUpdates(Component& component) {
  if (component.inUpdates_) return;
  component.inUpdates_ = true;
  for (int h = 0; h < Component::HOOK_COUNT; ++h) {
    if (!component.WantsHook(h)) continue;
    component.hookSlots_[h] = static_cast<int>(hookLists_[h].size());
    hookLists_[h].push_back(&component);
  }
  // Switching off and on before the first Start queues the component twice; RunStarts skips the
  // second entry because started_ is set by then.
  if (!component.started_) pendingStarts_.push_back(&component);
}

void Scene::RemoveFromUpdates(Component& component) {
  if (!component.inUpdates_) return;
  component.inUpdates_ = false;
  for (int h = 0; h < Component::HOOK_COUNT; ++h) DropFromHook(component, static_cast<Component::Hook>(h));
}

void Scene::DropFromHook(Component& component, Component::Hook hook) {
  const int h = static_cast<int>(hook);
  if (component.hookSlots_[h] < 0) return;
  // Leaves a hole instead of erasing: RunHook may be walking this list, and erasing would shift
  // the slots stored in other components. CompactUpdates closes it later.
  hookLists_[h][static_cast<size_t>(component.hookSlots_[h])] = nullptr;
  component.hookSlots_[h] = -1;
  ++updateHoles_;
}

// Marks the whole subtree so that searches skip it at once, but queues only its top; hooks and
// freeing wait for FlushDestroyed.
void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  pendingDestroy_.push_back(object);
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
  }
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyRequested_) return;
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  // The deadline is in game time: with timeScale 0.5, a delay of 2 lasts about 4 real seconds.
  delayedDestroy_.push_back({object, Time::time() + delaySeconds});
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // Set before the hooks run, so a hook that destroys or re-enables this same component has no
  // further effect.
  component->destroyed_ = true;
  sequences_.StopAllOwnedBy(component);
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    RemoveFromUpdates(*component);
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
  // The component object itself is freed with its GameObject; it no longer takes part in anything.
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  if (iterating_ > 0) {
    Destroy(object);  // freeing memory under a running loop is never safe
    return;
  }
  DestroyNow(*object);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->transform_.parent()) root = &root->transform_.parent()->gameObject();
  // Starts from the top of the tree because UnloadNonPersistent looks only at the flag of each
  // root.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->persistent_ = true;
    for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
  }
}

void Scene::DestroyNow(GameObject& root) {
  // Gather the subtree, switch it off (OnDisable), then OnDestroy, then free.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    o->destroyRequested_ = true;
    for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
  }
  // The tree's OnDisable calls all come before its first OnDestroy, and its memory is freed only
  // after both passes, so hooks can still reach other objects of the tree.
  for (GameObject* o : tree) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      o->Deactivate();
    }
  }
  for (GameObject* o : tree)
    for (auto& c : o->components_) {
      sequences_.StopAllOwnedBy(c.get());
      if (c->awoken_ && !c->destroyed_ && running_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
      c->destroyed_ = true;
      RemoveFromUpdates(*c);
    }
  // This list and the delayed one hold raw pointers, so entries of this tree must go before its
  // memory does.
  if (!pendingStarts_.empty())
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Component* c) { return c->destroyed_; }),
                         pendingStarts_.end());
  if (!delayedDestroy_.empty())
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const Delayed& d) { return d.object->destroyRequested_; }),
                          delayedDestroy_.end());
  if (Transform* parent = root.transform_.parent()) parent->DetachChild(&root.transform_);
  root.transform_.parent_ = nullptr;
  for (GameObject* o : tree) {
    // During FlushDestroyed the queue has been swapped into destroyBatch_, so the object may be
    // listed in either; nulling keeps the indices of the loop running there.
    for (auto& pending : pendingDestroy_)
      if (pending == o) pending = nullptr;
    for (auto& pending : destroyBatch_)
      if (pending == o) pending = nullptr;
    const size_t slot = static_cast<size_t>(o->slot_);
    o->transform_.children_.clear();
    // Only empties the slot; the other objects' slot_ values still hold, and FlushDestroyed packs
    // the list once enough slots are empty.
    objects_[slot].reset();
    ++destroyedSlots_;
    --objectCount_;
  }
}

void Scene::UnloadNonPersistent() {
  for (GameObject* root : Roots())
    if (!root->persistent_) DestroyNow(*root);
  pendingDestroy_.clear();
  delayedDestroy_.clear();
}

// Searches in creation order and returns the first match; inactive objects and those marked by
// Destroy are skipped, though the latter exist until the flush.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

void Scene::RunStarts() {
  while (!pendingStarts_.empty()) {
    // Works on a swapped-out list because Start may enable more components, which then queue in
    // pendingStarts_; the outer loop repeats until none are left.
    iterationScratch_.swap(pendingStarts_);
    pendingStarts_.clear();
    ++iterating_;
    for (Component* c : iterationScratch_) {
      // A component disabled before its Start is dropped here; AddToUpdates queues it again when
      // it is re-enabled.
      if (c->started_ || c->destroyed_ || !c->inUpdates_) continue;
      c->started_ = true;
      c->Start();
    }
    --iterating_;
    iterationScratch_.clear();
  }
}

template <typename Call>
void Scene::RunHook(Component::Hook hook, const Call& call) {
  // By index: a hook may add components (to the end, for the next round) or drop them.
  ++iterating_;
  const std::vector<Component*>& list = hookLists_[static_cast<int>(hook)];
  const size_t count = list.size();
  // A component enabled during Update is already in the Late list but not started, so
  // RunLateUpdate passes over it; its Start comes first, in the next frame.
  for (size_t i = 0; i < count; ++i)
    if (Component* c = list[i]; c && c->started_) call(*c);
  --iterating_;
}

void Scene::RunFixedUpdate() {
  RunHook(Component::Hook::Fixed, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunLateFixedUpdate() {
  RunHook(Component::Hook::LateFixed, [](Component& c) { c.LateFixedUpdate(); });
}

void Scene::RunUpdate() {
  RunHook(Component::Hook::Frame, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunHook(Component::Hook::Late, [](Component& c) { c.LateUpdate(); });
}

void Scene::RunDelayedDestroys(double now) {
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (delayedDestroy_[i].at <= now) {
      GameObject* o = delayedDestroy_[i].object;
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
      Destroy(o);
    } else {
      ++i;
    }
  }
}

void Scene::CompactUpdates() {
  if (updateHoles_ == 0) return;
  updateHoles_ = 0;
  for (int h = 0; h < Component::HOOK_COUNT; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // Packs in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2
      // to 1.
      list[out] = list[i];
      list[out]->hookSlots_[h] = static_cast<int>(out);
      ++out;
    }
    list.resize(out);
  }
}

void Scene::FlushDestroyed() {
  // Repeats because an OnDisable or OnDestroy hook may queue further objects while a batch is
  // being freed.
  while (!pendingDestroy_.empty()) {
    destroyBatch_.swap(pendingDestroy_);
    pendingDestroy_.clear();
    for (size_t i = 0; i < destroyBatch_.size(); ++i)
      if (GameObject* o = destroyBatch_[i]) DestroyNow(*o);  // entries freed as part of an earlier tree are nulled
    destroyBatch_.clear();
  }
  CompactUpdates();
  // Packing waits until more than 64 slots and over half the list are empty: with 200 slots, 100
  // empty ones stay and 101 trigger it. Order is kept, so sceneOrder still ranks older objects
  // first.
  if (destroyedSlots_ > 64 && destroyedSlots_ * 2 > objects_.size()) {
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (!objects_[i]) continue;
      objects_[out] = std::move(objects_[i]);
      objects_[out]->slot_ = static_cast<int>(out);
      ++out;
    }
    objects_.resize(out);
    destroyedSlots_ = 0;
  }
}

namespace {
// Set once the store is going away at exit: prototypes it frees then hold templates whose
// prototypes it frees itself.
bool templateStoreClosed = false;
int templateFreeDepth = 0;

struct TemplateStore {
  // Not running, so components attached to prototypes never get Awake or OnEnable.
  Scene scene{false};
  ~TemplateStore() { templateStoreClosed = true; }  // runs before `scene` is destroyed
};
}  // namespace

Scene& Template::Store() {
  static TemplateStore store;
  return store.scene;
}

void Template::Free(GameObject* root) {
  if (templateStoreClosed) return;
  // A prototype's components may hold templates of their own, freed from inside this one.
  ++templateFreeDepth;
  Store().DestroyImmediate(root);
  // Only the outermost call flushes: a nested one could pack objects_ while the outer DestroyNow
  // is still emptying slots.
  if (--templateFreeDepth == 0) Store().FlushDestroyed();
}

size_t Template::storedObjectCount() { return Store().objectCount(); }

Template Template::Build(const std::string& name, const std::function<void(GameObject& root)>& build) {
  Template t;
  // The store's scene owns the object; the shared_ptr only counts users, and its deleter asks the
  // store to destroy the prototype when the last one goes.
  t.root_ = std::shared_ptr<GameObject>(&Store().CreateGameObject(name), &Template::Free);
  build(*t.root_);
  return t;
}

const std::string& Template::name() const {
  static const std::string empty;
  return root_ ? root_->name : empty;
}

}  // namespace velora
