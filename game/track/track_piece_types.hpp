#pragma once
// The enumerations and the physics record of track pieces. TrackPiece inherits them, so they
// read as TrackPiece::TrackShapeType; they live apart so that contents and levels can use them
// without the piece class.
#include <optional>
#include <string>
#include <string_view>

namespace velora {

struct TrackPieceTypes {
  // Stored and transmitted as int.
  enum class TrackShapeType {
    Start = 0,
    Finish = 1,
    Flat = 2,
    Pipe = 3,
    WidePipe = 4,
    DownhillS = 5,
    DownhillM = 6,
    DownhillL = 7,
    Turn = 8,
    DeathLoop = 9,
    Spiral = 10,
    DownhillStart = 11,
    DownhillFinish = 12,
    DownhillTurn90 = 13,
    DownhillTurn270 = 14,
    DownhillSpiral = 15,
    UphillStraight = 16,
    UphillTurn = 17,
  };
  static constexpr int SHAPE_COUNT = 18;

  enum class TrackPieceType { Normal = 0, Start = 1, Finish = 2 };

  // Whether the pawns on a piece look for platforms and for walls.
  struct TrackPiecePhysics {
    bool platformCollisionDetection = true;
    bool wallCollisionDetection = true;

    TrackPiecePhysics() = default;
    // A cleared record has both checks off (a piece without content).
    explicit TrackPiecePhysics(bool clear) : platformCollisionDetection(!clear), wallCollisionDetection(!clear) {}

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit& visit) {
      visit("platformCollisionDetection", self.platformCollisionDetection);
      visit("wallCollisionDetection", self.wallCollisionDetection);
    }
  };

  static const char* ShapeName(TrackShapeType shape);
  static std::optional<TrackShapeType> ShapeFromName(std::string_view name);
  static const char* PieceTypeName(TrackPieceType type);
  static std::optional<TrackPieceType> PieceTypeFromName(std::string_view name);
};

}  // namespace velora
