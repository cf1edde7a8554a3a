/*
 * Turns the parsed tutorials file into levels, keeping the order of the file. Each piece gets its
 * shape from a name, and its content, if it names one, from the two template lists. Bad data ends
 * the whole read with an error, so the caller never gets part of the list.
 */
#include "game/track/tutorial_levels_reader.hpp"

#include <optional>

#include "engine/storage/content_node.hpp"
#include "game/track/content_sets_reader.hpp"

namespace velora {

std::vector<Level> ReadTutorialLevels(const ContentNode& root, const std::vector<Template>& tutorialContents,
                                      const std::vector<Template>& contents) {
  std::vector<Level> levels;
  for (const ContentNode& entry : root.Items("Items")) {
    Level level;
    level.name = entry.String("name");
    for (const ContentNode& piece : entry.Items("trackPieces")) {
      Level::ManualTrackPiece manual;
      const std::optional<TrackPieceTypes::TrackShapeType> shape = TrackPieceTypes::ShapeFromName(piece.String("shape"));
      if (!shape) piece.Fail("shape", "names no track shape");
      manual.shape = *shape;
      manual.enableRoof = piece.Bool("enableRoof", false);
      // Content is optional, but a name that is given has to be found.
      if (piece.Has("content")) {
        const std::string name = piece.String("content");
        manual.content = FindContent(tutorialContents, name);
        // Reached only on a miss, so a tutorial content hides one of the same name here.
        if (!manual.content) manual.content = FindContent(contents, name);
        if (!manual.content) piece.Fail("content", "names no content: " + name);
      }
      level.trackPieces.push_back(manual);
    }
    if (level.trackPieces.size() < 2) entry.Fail("trackPieces", "should hold a start and a finish");
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace velora
