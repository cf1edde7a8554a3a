#pragma once
// The level counters of the progress record, stored as one nested object.
#include <string>
#include <vector>

namespace velora {

struct LevelPack {
  int overallLevel = 0;          // zero-based race stage; shown and reported as overallLevel + 1
  int tutorialLevel = 0;         // index of the next tutorial level
  bool allTutorialsFinished = false;
  int basicLevel = 0;            // generated normal levels won after the tutorials
  int lostInARow = 0;            // cleared at every level advance
  std::vector<std::string> levelBuffer;  // carried in the file for its format; unused

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("overallLevel", self.overallLevel);
    visit("tutorialLevel", self.tutorialLevel);
    visit("allTutorialsFinished", self.allTutorialsFinished);
    visit("basicLevel", self.basicLevel);
    visit("lostInARow", self.lostInARow);
    visit("levelBuffer", self.levelBuffer);
  }
};

}  // namespace velora
