#pragma once
// Keeps every live object of a class in one list, in the order they were made (copies too),
// so that a system can walk them without searching for them. Derive as
// `class Canvas : public ..., public InstanceList<Canvas>`. Not for use across threads.
#include <algorithm>
#include <vector>

namespace velora {

template <class T>
class InstanceList {
 public:
  // Calls `visit(T&)` for each live object, oldest first. The list must not change meanwhile.
  template <class Visit>
  static void ForEachInstance(const Visit& visit) {
    for (InstanceList* entry : List()) visit(static_cast<T&>(*entry));
  }

 protected:
  InstanceList() { List().push_back(this); }
  InstanceList(const InstanceList&) : InstanceList() {}
  InstanceList& operator=(const InstanceList&) { return *this; }
  ~InstanceList() {
    std::vector<InstanceList*>& list = List();
    // The newest are the likeliest to go first (a frame's short-lived objects).
    const auto found = std::find(list.rbegin(), list.rend(), this);
    if (found != list.rend()) list.erase(std::next(found).base());
  }

 private:
  // Never destroyed: objects in statics made before the first instance (the template store's
  // scene) outlive any static list and leave it at exit.
  static std::vector<InstanceList*>& List() {
    static std::vector<InstanceList*>* const list = new std::vector<InstanceList*>();
    return *list;
  }
};

}  // namespace velora
