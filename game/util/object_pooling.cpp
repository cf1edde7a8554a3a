/*
 * Lends out reusable scene objects and takes them back, now or after a delay. A Get method calls
 * Take, which picks an idle member of the wanted kind or has Create build one, and then Initialize
 * sets it up; ReturnObject switches it off and lists it as idle again. Delayed returns wait in a
 * list that Update checks against the game or real clock. Copies of effect templates are kept in a
 * separate list, keyed by the address of the template's root.
 */
#include "game/util/object_pooling.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"

namespace velora {
namespace {

const char* KindName(PooledObject::Kind kind) {
  switch (kind) {
    case PooledObject::Kind::Basic: return "PooledObject";  // the plain kind keeps the base name
    case PooledObject::Kind::Audio: return "AudioObject";
    case PooledObject::Kind::Effect: return "EffectObject";
  }
  return "PooledObject";
}

// Room for a busy race (every emitter of a burst of one-shots at once) before a list grows.
constexpr size_t INITIAL_ROOM = 512;

}  // namespace

void ObjectPooling::Awake() {
  instance = this;
  availableObjects.reserve(INITIAL_ROOM);
  members_.reserve(INITIAL_ROOM);
  pendingReturns_.reserve(INITIAL_ROOM);
  effectCopies_.reserve(INITIAL_ROOM);
  // The parents must exist before the first Create, which hangs new members under them.
  basicParent = &scene().CreateGameObject("BasicObjects", &transform()).transform();
  audioParent = &scene().CreateGameObject("AudioObjects", &transform()).transform();
  effectParent = &scene().CreateGameObject("EffectObjects", &transform()).transform();
  for (int i = 0; i < AMOUNT_OF_PRECREATED_OBJECTS; ++i) Create(PooledObject::Kind::Audio);
  for (int i = 0; i < AMOUNT_OF_PRECREATED_OBJECTS; ++i) Create(PooledObject::Kind::Effect);
}

void ObjectPooling::OnDestroy() {
  // Only the registered pool clears the pointer, so a pool that woke later keeps its place.
  if (instance == this) instance = nullptr;
}

PooledObject& ObjectPooling::Create(PooledObject::Kind kind) {
  Transform* parent = kind == PooledObject::Kind::Audio    ? audioParent
                      : kind == PooledObject::Kind::Effect ? effectParent
                                                           : basicParent;
  GameObject& object = scene().CreateGameObject(KindName(kind), parent);
  PooledObject* member = nullptr;
  switch (kind) {
    case PooledObject::Kind::Basic: member = &object.AddComponent<BasicPooledObject>(); break;
    case PooledObject::Kind::Audio: member = &object.AddComponent<AudioPooledObject>(); break;
    case PooledObject::Kind::Effect: member = &object.AddComponent<GameEffectPooledObject>(); break;
  }
  members_.push_back(member);
  availableObjects.push_back(member);
  member->idle = true;
  member->OnCreate();
  return *member;
}

PooledObject* ObjectPooling::Take(PooledObject::Kind kind) {
  // Idle members are appended on return and searched from the front, so the one idle longest is
  // reused first.
  for (size_t i = 0; i < availableObjects.size(); ++i) {
    PooledObject* member = availableObjects[i];
    if (member->kind() != kind) continue;
    availableObjects.erase(availableObjects.begin() + static_cast<long>(i));
    member->idle = false;
    ++member->use;
    return member;
  }
  PooledObject& made = Create(kind);
  // Create has just listed the new member at the very end, so this removes exactly that one. An
  // OnCreate that changed the list would break this.
  availableObjects.pop_back();
  made.idle = false;
  ++made.use;
  return &made;
}

BasicPooledObject* ObjectPooling::GetBasicObject(const PooledObjectSettings& settings) {
  // The cast relies on Take matching kind(), so each class must report the kind that Create builds
  // it for.
  auto* member = static_cast<BasicPooledObject*>(Take(PooledObject::Kind::Basic));
  member->Initialize(settings);
  return member;
}

AudioPooledObject* ObjectPooling::GetAudioObject(const PooledObjectAudioSettings& settings) {
  auto* member = static_cast<AudioPooledObject*>(Take(PooledObject::Kind::Audio));
  member->Initialize(settings);
  return member;
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const PooledObjectGameEffectSettings& settings) {
  auto* member = static_cast<GameEffectPooledObject*>(Take(PooledObject::Kind::Effect));
  member->Initialize(settings);
  return member;
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const Template& original, const Vec3& position,
                                                       const Quat& rotation) {
  auto* member = static_cast<GameEffectPooledObject*>(Take(PooledObject::Kind::Effect));
  member->Initialize(original, position, rotation);
  return member;
}

void ObjectPooling::ReturnObject(PooledObject* pooledObject) {
  // Without the idle check, a second return would list the member twice and two users could then
  // be given the same object.
  if (!pooledObject || pooledObject->idle) return;
  pooledObject->gameObject().SetActive(false);
  pooledObject->OnReturn();
  pooledObject->idle = true;
  availableObjects.push_back(pooledObject);
}

void ObjectPooling::ReturnObject(PooledObject* pooledObject, float seconds, bool useTimeScale) {
  if (!pooledObject) return;
  const double now = useTimeScale ? Time::time() : Time::unscaledTime();
  pendingReturns_.push_back({pooledObject, pooledObject->use, now + seconds, useTimeScale});
}

void ObjectPooling::Update() {
  const double gameTime = Time::time();
  const double realTime = Time::unscaledTime();
  for (size_t i = 0; i < pendingReturns_.size();) {
    const PendingReturn pending = pendingReturns_[i];
    if ((pending.gameTime ? gameTime : realTime) < pending.due) {
      ++i;
      continue;
    }
    // The last entry fills the gap and i stays put, so the moved entry is checked too. The entry
    // was copied out and removed beforehand, so a return scheduled during OnReturn can grow the
    // list without harm.
    pendingReturns_[i] = pendingReturns_.back();
    pendingReturns_.pop_back();
    // A return scheduled in use 4 is dropped if the member was meanwhile returned and taken again,
    // as its count is then 5. If it was returned but not taken, the counts still agree and the
    // idle check makes the call do nothing.
    if (pending.member->use == pending.use) ReturnObject(pending.member);
  }
}

int ObjectPooling::CountOf(PooledObject::Kind kind) const {
  int count = 0;
  for (const PooledObject* member : members_)
    if (member->kind() == kind) ++count;
  return count;
}

GameObject* ObjectPooling::TakeEffectCopy(const Template& original) {
  for (size_t i = 0; i < effectCopies_.size(); ++i) {
    if (effectCopies_[i].first != &original.root()) continue;
    GameObject* copy = effectCopies_[i].second;
    effectCopies_[i] = effectCopies_.back();
    effectCopies_.pop_back();
    if (!copy->isDestroyed()) return copy;
    // The last entry has moved into this slot, so it must be looked at again. At index 0 the
    // unsigned i wraps round and the loop's ++i brings it back to 0.
    --i;
  }
  return nullptr;
}

void ObjectPooling::KeepEffectCopy(const Template& original, GameObject& copy) {
  copy.SetActive(false);
  // Moves the copy out from under its holder, so the holder can serve another effect while the
  // copy waits.
  copy.transform().SetParent(effectParent);
  effectCopies_.emplace_back(&original.root(), &copy);
}

}  // namespace velora
