#pragma once
// The page that shows a series of level pictures: index.html beside them, a grid of the
// pictures with their captions, a page of them at a time with buttons (and the arrow keys) to
// page through; without scripts every picture shows on one page.
#include <string>
#include <vector>

namespace velora {

class LevelScreenShotIndex {
 public:
  static constexpr const char* FILE_NAME = "index.html";
  static constexpr int PER_PAGE = 12;

  struct Entry {
    std::string fileName;  // beside the page
    std::string caption;   // lines split at '\n'
  };

  static std::string Html(const std::vector<Entry>& entries);
  // Writes the page into `folder` (replacing the last one); false (logged) when it cannot.
  static bool Write(const std::string& folder, const std::vector<Entry>& entries);
};

}  // namespace velora
