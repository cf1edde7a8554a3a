#pragma once
// Which contents a level may use: a content set is available from an overall level on, and
// may take part in the randomized rotation of the high levels.
#include <string>
#include <vector>

#include "game/track/track_piece_content.hpp"

namespace velora {

class Random;

class ContentSet {
 public:
  using TrackPieceContentType = TrackPieceContent::TrackPieceContentType;

  int availableFromLevel = 0;  // zero-based overall level
  bool useInRandomizedList = true;
  std::vector<TrackPieceContent*> contents;  // templates (prototypes), in order; not owned
  std::string key = KeyFor(0);

  // Stores the three values; the key becomes "ContentSet" + availableFromLevel.
  void Initialize(int availableFromLevel, bool useInRandomizedList, std::vector<TrackPieceContent*> contents);
  // One of the contents of that type, uniformly (one draw); none for None or no match (no draw).
  TrackPieceContent* GetRandomByType(TrackPieceContentType contentType, Random& random) const;
  TrackPieceContent* GetRandomByType(TrackPieceContentType contentType) const;

  static std::string KeyFor(int availableFromLevel) { return "ContentSet" + std::to_string(availableFromLevel); }
};

}  // namespace velora
