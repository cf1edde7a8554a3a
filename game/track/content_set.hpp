#pragma once
// A set of contents that may be used from a given overall level on. Its key names it in the
// saved rotation of randomized content sets.
#include <string>
#include <vector>

#include "game/track/track_piece_content.hpp"

namespace velora {

class ContentSet {
 public:
  int availableFromLevel = 0;  // zero-based overall level
  bool useInRandomizedList = true;
  std::vector<TrackPieceContent*> contents;  // content templates, in order; not owned
  std::string key = KeyFor(0);

  // Stores the three values and sets `key` to "ContentSet" followed by the level.
  void Initialize(int availableFromLevel, bool useInRandomizedList, std::vector<TrackPieceContent*> contents);

  // One of the contents of that type, chosen uniformly with one draw from the global
  // generator; none (and no draw) for `None` or when no content has the type.
  TrackPieceContent* GetRandomByType(TrackPieceContent::TrackPieceContentType contentType) const;

  static std::string KeyFor(int availableFromLevel) { return "ContentSet" + std::to_string(availableFromLevel); }
};

}  // namespace velora
