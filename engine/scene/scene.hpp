#pragma once
// The object world of one running game: owns every GameObject, calls the component hooks in
// the frame order, runs the sequences, defers destruction to the end of the frame.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/template.hpp"
#include "engine/sequence/sequence.hpp"

namespace velora {

class Scene {
 public:
  // A scene that is not `running` only stores objects (template prototypes): no hooks run.
  explicit Scene(bool running = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene game code creates objects in (set by the Engine).
  static Scene& Active();
  static Scene* ActivePointer();
  static void SetActive(Scene* scene);

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

  // Destroyed at the end of the frame (after OnDisable and OnDestroy); descendants too.
  void Destroy(GameObject* object);
  void Destroy(GameObject* object, float delaySeconds);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  // Keeps a root object (and its tree) alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // Destroys every object that is not persistent, at once (scene unload).
  void UnloadNonPersistent();

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_)
      if (o && !o->destroyRequested_ && (includeInactive || o->activeInHierarchy_))
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o && !o->destroyRequested_ && (includeInactive || o->activeInHierarchy_)) o->GetComponents(out);
    return out;
  }

  std::vector<GameObject*> Roots() const;
  size_t objectCount() const { return objectCount_; }
  bool running() const { return running_; }
  SequenceRunner& sequences() { return sequences_; }

  // Frame phases, called by the Engine in this order.
  void RunStarts();
  void RunFixedUpdate();
  void RunLateFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunDelayedDestroys(double now);
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Component;

  void Register(GameObject& object);
  void AddToUpdates(Component& component);
  void RemoveFromUpdates(Component& component);
  void DropFromHook(Component& component, Component::Hook hook);
  template <typename Call>
  void RunHook(Component::Hook hook, const Call& call);
  void DestroyNow(GameObject& object);
  void CompactUpdates();
  GameObject& CloneTree(const GameObject& original, Transform* parent);

  bool running_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // null where destroyed, compacted per frame
  size_t objectCount_ = 0;
  size_t destroyedSlots_ = 0;
  // Per hook (FixedUpdate, LateFixedUpdate, Update, LateUpdate), the components that want it
  // (as far as known: the default hook drops its component), in the order they were added;
  // null holes compacted per frame.
  std::vector<Component*> hookLists_[Component::HOOK_COUNT];
  size_t updateHoles_ = 0;  // in any of the lists
  std::vector<Component*> pendingStarts_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> destroyBatch_;
  struct Delayed {
    GameObject* object;
    double at;
  };
  std::vector<Delayed> delayedDestroy_;
  std::vector<Component*> iterationScratch_;
  // Lists of GameObject::RefreshActiveInHierarchy, kept warm: switching an object on or off
  // or moving it to another parent in the fixed step allocates nothing. The walk runs no hooks
  // and needs one list; the changed objects need one per nesting depth (a hook may switch
  // others in turn), in a deque so a deeper list added never moves the ones in use.
  std::vector<GameObject*> activationWalk_;
  std::deque<std::vector<GameObject*>> activationChanges_;
  size_t activationDepth_ = 0;
  SequenceRunner sequences_;
  int iterating_ = 0;
};

}  // namespace velora
