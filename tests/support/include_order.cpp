/*
 * Checks that quoted includes in the engine and game trees follow the folder order declared in
 * each layer's CMakeLists.txt. ReadOrder pulls the two lists out of the build files, Rank turns a
 * folder into its index, and CheckIncludeOrder compares the rank of the including folder with that
 * of the included one. If either list is missing, the check stops before any source is read.
 */
#include "support/include_order.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// The words of `set(NAME a b c)` in `cmakeFile`; empty when the list is not there.
std::vector<std::string> ReadOrder(const fs::path& cmakeFile, const std::string& name) {
  std::ifstream in(cmakeFile);
  std::string s;  // the file without its comments
  // With no '#', find gives npos and substr keeps the whole line. The newline keeps words of
  // neighbouring lines apart.
  for (std::string line; std::getline(in, line);) s += line.substr(0, line.find('#')) + "\n";
  // [^)]* also matches newlines, so the list may span lines. The name goes in unescaped and must
  // hold no regex metacharacters.
  const std::regex set("set\\(\\s*" + name + "\\s+([^)]*)\\)");
  std::smatch m;
  if (!std::regex_search(s, m, set)) return {};
  std::vector<std::string> words;
  std::istringstream list(m[1].str());
  for (std::string w; list >> w;) words.push_back(w);
  return words;
}

int Rank(const std::vector<std::string>& order, const std::string& folder) {
  const auto it = std::find(order.begin(), order.end(), folder);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".hpp" || ext == ".cpp" || ext == ".h" || ext == ".inl";
}

struct Layer {
  std::string name;  // "engine" or "game"
  std::vector<std::string> order;
};

}  // namespace

IncludeOrderReport CheckIncludeOrder(const std::string& rootName) {
  IncludeOrderReport report;
  const fs::path root(rootName);
  const Layer layers[2] = {{"engine", ReadOrder(root / "engine" / "CMakeLists.txt", "VELORA_ENGINE_FOLDERS")},
                           {"game", ReadOrder(root / "game" / "CMakeLists.txt", "VELORA_GAME_FOLDERS")}};
  for (const Layer& layer : layers)
    if (layer.order.empty())
      report.errors.push_back(layer.name + "/CMakeLists.txt declares no folder order (VELORA_" +
                              (layer.name == "engine" ? std::string("ENGINE") : std::string("GAME")) + "_FOLDERS)");
  // With an empty order every folder would rank -1 and flood the report with violations.
  if (!report.errors.empty()) return report;

  // Group 1 is the layer and group 2 its first folder: "engine/core/time.hpp" gives engine and
  // core. A header directly under engine/ has no second slash and does not match.
  const std::regex include("^\\s*#\\s*include\\s*\"(engine|game)/([^/\"]+)/[^\"]*\"");
  for (const Layer& layer : layers) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / layer.name))
      if (e.is_regular_file() && IsSource(e.path())) files.push_back(e.path());
    // Directory iteration has no specified order; sorting keeps the report stable between runs.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      const std::string file = fs::relative(path, root).generic_string();
      const fs::path inLayer = fs::relative(path, root / layer.name);
      if (inLayer.begin() == inLayer.end() || std::next(inLayer.begin()) == inLayer.end()) continue;  // top-level file
      const std::string folder = inLayer.begin()->string();
      const int rank = Rank(layer.order, folder);
      if (rank < 0) {
        report.violations.push_back({file, 0, "", layer.name + "/" + folder + " is not in the declared folder order"});
        continue;
      }
      std::ifstream in(path);
      int number = 0;
      for (std::string text; std::getline(in, text);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        const std::string targetLayer = m[1].str();
        const std::string target = m[2].str();
        const std::string what = "includes " + targetLayer + "/" + target + "/";
        // Ranks from different lists cannot be compared, so game including engine passes without a
        // rank check.
        if (targetLayer != layer.name) {
          if (layer.name == "engine")
            report.violations.push_back({file, number, target, what + ": engine/ never includes game/"});
          continue;
        }
        // With the order a b c, a file in b (rank 1) may include a (0) and b (1), while c (2) is
        // reported.
        const int targetRank = Rank(layer.order, target);
        if (targetRank < 0)
          report.violations.push_back({file, number, target, what + ": " + target + " is not in the declared folder order"});
        else if (targetRank > rank)
          report.violations.push_back(
              {file, number, target, what + ": " + target + " stands above " + folder + " in the declared folder order"});
      }
    }
  }
  return report;
}

}  // namespace velora::test
