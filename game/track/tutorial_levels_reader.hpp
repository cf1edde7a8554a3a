#pragma once
// The tutorial levels file (content/track/tutorials.json): hand-made levels, each a list of
// pieces by shape with the content that stands on them.
#include <vector>

#include "engine/scene/template.hpp"
#include "game/track/level.hpp"

namespace velora {

class ContentNode;

// A piece's "content" is looked up in `tutorialContents` first, then in `contents`. Throws
// ContentError naming the file and the field on bad data.
std::vector<Level> ReadTutorialLevels(const ContentNode& root, const std::vector<Template>& tutorialContents,
                                      const std::vector<Template>& contents);

}  // namespace velora
