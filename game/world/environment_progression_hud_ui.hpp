#pragma once
// The HUD's environment progress: one marker per race stage of the environment plus the bonus
// level's marker, the reached ones coloured, and the level's title. It is kept as data (marker
// positions, colours, the title text, shown or hidden) that the HUD draws.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

struct EnvironmentProgressionLevel {
  float anchoredX = 0.0f;  // horizontal anchored position, centred on the bar
  Vec4 color{1.0f};
  bool finalLevel = false;  // made from the final (bonus) marker template
  Vec4 incompleteColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 completeColor{1.0f, 0.92f, 0.016f, 1.0f};
};

class EnvironmentProgressionHudUI : public ComponentOf<EnvironmentProgressionHudUI> {
 public:
  static constexpr float MARKER_SPACING = 95.0f;

  // Scene data: the marker templates' colours.
  EnvironmentProgressionLevel envProgressionLevelTemplate;
  EnvironmentProgressionLevel finalLevelTemplate;

  std::string levelText;
  bool templatesHolderVisible = true;  // the template holder, hidden at start
  std::vector<EnvironmentProgressionLevel> envProgressionLevels;
  int levelCount = 0;
  int currentLevel = 0;
  bool hasBeenSetup = false;

  EnvironmentProgressionHudUI() = default;
  EnvironmentProgressionHudUI(const EnvironmentProgressionHudUI& other);

  bool visible() const { return visible_; }

  // Shows the display; the first time it also writes the title (the bonus title on a bonus
  // level, else "levelX" with the one-based overall level) and makes the markers.
  void Show(int levelCount, int currentLevel);
  void Show() { Show(levelCount, currentLevel); }
  void Hide() { visible_ = false; }
  // n + 2 markers 95 apart centred on the bar: n + 1 stages, then the bonus level.
  void Setup(int n, int currentLevel);

 protected:
  void Start() override { templatesHolderVisible = false; }

 private:
  bool visible_ = false;
};

}  // namespace velora
