#pragma once
// The remote form of a content set: the contents by object name.
#include <string>
#include <vector>

namespace velora {

struct ContentSetStruct {
  int startLevel = 0;
  bool useInRandomizedList = true;
  std::vector<std::string> contents;

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("startLevel", self.startLevel);
    visit("useInRandomizedList", self.useInRandomizedList);
    visit("contents", self.contents);
  }
};

}  // namespace velora
