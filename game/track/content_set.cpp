/*
 * Holds a level's selectable contents and draws one of a wanted type. The overload without a
 * generator uses the global one, so its draws advance the sequence other users of that generator
 * see.
 */
#include "game/track/content_set.hpp"

#include "engine/core/random.hpp"

namespace velora {

void ContentSet::Initialize(int level, bool randomized, std::vector<TrackPieceContent*> list) {
  availableFromLevel = level;
  useInRandomizedList = randomized;
  contents = std::move(list);
  key = KeyFor(availableFromLevel);
}

TrackPieceContent* ContentSet::GetRandomByType(TrackPieceContentType contentType, Random& random) const {
  if (contentType == TrackPieceContentType::None) return nullptr;
  // Counting first keeps the draw allocation-free; the pick is the n-th match in list order.
  int count = 0;
  for (TrackPieceContent* content : contents)
    if (content && content->type == contentType) ++count;
  if (count == 0) return nullptr;
  int pick = random.Range(0, count);
  // The pick counts down on matches alone, as && stops early otherwise: with matches at indices 1,
  // 4 and 5 and pick 1, index 1 lowers it to 0 and index 4 is returned.
  for (TrackPieceContent* content : contents)
    if (content && content->type == contentType && pick-- == 0) return content;
  return nullptr;
}

TrackPieceContent* ContentSet::GetRandomByType(TrackPieceContentType contentType) const {
  return GetRandomByType(contentType, Random::Global());
}

}  // namespace velora
