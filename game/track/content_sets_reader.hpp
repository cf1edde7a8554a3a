#pragma once
// The content sets file (content/contents/sets.json): which contents the levels may use from
// which overall level on, as "normal", "bonus" and "finishLine" lists of sets, each naming its
// contents from the library that holds them.
#include <string>
#include <vector>

#include "engine/scene/template.hpp"
#include "game/track/content_set.hpp"

namespace velora {

class ContentNode;

struct ContentSets {
  std::vector<ContentSet> normal;
  std::vector<ContentSet> bonus;
  std::vector<ContentSet> finishLine;
};

// `contents` is the library the normal and bonus sets name, `finishLineContents` the one the
// finish-line sets name. Throws ContentError naming the file and the field on bad data.
ContentSets ReadContentSets(const ContentNode& root, const std::vector<Template>& contents,
                            const std::vector<Template>& finishLineContents);

// The content of `list` named `name`; none when it holds no such template.
TrackPieceContent* FindContent(const std::vector<Template>& list, const std::string& name);

}  // namespace velora
