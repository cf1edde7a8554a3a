#pragma once
// What other systems put under the UI root of the game scene: their screens and displays.
// A part is built into the root before the root builds its screen registry, so a screen added
// here is found by MenuScreen::GetByName and opened like the UI root's own. Parts are built by
// ascending order; a part registered again under its name replaces the earlier one.
//
//   UiRootParts::Add("level complete screen", 100, [](RectTransform& root) {
//     ScreenWidgets::CreateScreen<LevelCompleteScreen>(root, "LevelCompleteScreen");
//   });
#include <functional>
#include <string>
#include <vector>

namespace velora {

class RectTransform;

class UiRootParts {
 public:
  using Build = std::function<void(RectTransform& root)>;
  static void Add(const std::string& name, int order, Build build);
  static void Remove(const std::string& name);
  // Builds every part under `root`, by ascending order.
  static void BuildAll(RectTransform& root);
  static std::vector<std::string> Names();
};

}  // namespace velora
