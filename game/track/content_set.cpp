#include "game/track/content_set.hpp"

#include "engine/core/random.hpp"

namespace velora {

void ContentSet::Initialize(int level, bool randomized, std::vector<TrackPieceContent*> setContents) {
  availableFromLevel = level;
  useInRandomizedList = randomized;
  contents = std::move(setContents);
  key = KeyFor(level);
}

TrackPieceContent* ContentSet::GetRandomByType(TrackPieceContent::TrackPieceContentType contentType) const {
  if (contentType == TrackPieceContent::TrackPieceContentType::None) return nullptr;
  std::vector<TrackPieceContent*> matches;
  for (TrackPieceContent* content : contents)
    if (content && content->type == contentType) matches.push_back(content);
  if (matches.empty()) return nullptr;
  return matches[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(matches.size())))];
}

}  // namespace velora
