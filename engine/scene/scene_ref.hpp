#pragma once
// References from a component to objects of its own tree. Templates clone components through
// their copy constructors, and a copied pointer would still point into the prototype; these
// wrappers copy as empty, so a clone starts unbound and binds to its own tree (Bind()).
#include <vector>

namespace velora {

template <class T>
class SceneRef {
 public:
  SceneRef() = default;
  SceneRef(T* target) : target_(target) {}  // NOLINT: assigning a pointer is the point
  SceneRef(const SceneRef&) : target_(nullptr) {}
  SceneRef& operator=(const SceneRef& other) {
    target_ = other.target_;
    return *this;
  }
  SceneRef& operator=(T* target) {
    target_ = target;
    return *this;
  }
  T* get() const { return target_; }
  T* operator->() const { return target_; }
  T& operator*() const { return *target_; }
  explicit operator bool() const { return target_ != nullptr; }
  operator T*() const { return target_; }  // NOLINT

 private:
  T* target_ = nullptr;
};

template <class T>
class SceneRefList : public std::vector<T*> {
 public:
  SceneRefList() = default;
  SceneRefList(const SceneRefList&) : std::vector<T*>() {}
  SceneRefList& operator=(const SceneRefList& other) {
    std::vector<T*>::operator=(other);
    return *this;
  }
  SceneRefList& operator=(const std::vector<T*>& other) {
    std::vector<T*>::operator=(other);
    return *this;
  }
};

}  // namespace velora
