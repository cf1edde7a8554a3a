#pragma once
// The computer-driven pawn: holds the throttle, wanders a little, keeps off the walls and
// swerves around the obstacles of the piece it is on and the next one. Its forward drag
// follows its place (the leader gets the least), its throttle follows the player's measured
// skill and fades along the track, and far from the player it runs in cheap mode. A floating
// label above it shows its place and name.
#include <string>

#include "engine/core/math.hpp"
#include "game/racing/opponent_rules.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

class CanvasGroup;
class GameObject;
class Obstacle;
class UiText;

class Opponent : public ComponentOf<Opponent, Pawn> {
 public:
  enum class OpponentType { Normal = 0, Leader = 1, Boss = 2 };
  static constexpr float MIN_CANVAS_DISTANCE = OpponentRules::MIN_CANVAS_DISTANCE;
  static constexpr float MAX_CANVAS_DISTANCE = OpponentRules::MAX_CANVAS_DISTANCE;

  // Template values.
  OpponentType type = OpponentType::Normal;
  GameObject* racePlaceCanvas = nullptr;  // the label's object (a world canvas)
  CanvasGroup* racePlaceCanvasGroup = nullptr;  // its fade
  UiText* racePlaceLabel = nullptr;             // its place and name texts
  UiText* nameLabel = nullptr;

  // The label as it stands: texts, colour, alpha and whether it is shown.
  std::string racePlaceText;
  std::string nameText;
  Vec4 labelColor{1.0f};
  float labelAlpha = 0.0f;
  bool labelShown = false;

  float randomDirection = 0.0f;
  float zDamping = 1.0f;
  float chosenZDamping = 1.0f;  // the drag picked for the current place; the start ramp grows toward it
  bool obstacleInTheWay = false;

  Opponent() = default;
  Opponent(const Opponent& other);

  // A new drag for the current place; with the ramp it grows from 0 over 5 s, toward whatever
  // drag the place calls for at each moment (a pick during the ramp is taken over by it).
  void SetZDamping(bool setWithLerp) override;
  bool IsOpponent() const override { return true; }
  void DriverAI(float dt);
  void AvoidObstacle(const Obstacle& obstacle);

  void SetRacePosition(int newPos, bool force) override;
  void SetPawnName(const std::string& newName) override;
  void GotoNextPathNode() override;
  void CrossFinishline() override;
  void LandingFeedback(const Vec3& point, const Quat& rotation) override;
  void LimitVelocity(float dt) override;
  float GetBaseAcceleration() const override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void UpdateLabel();
  // The label's texts, colour and alpha as the fields give them.
  void RefreshLabelWidgets();
  float PlayerZ() const;
  Sequence ZDampingRamp();

  SequenceHandle zDampingRamp_;
};

}  // namespace velora
