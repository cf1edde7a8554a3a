// Pawn: the path bracket, the path-space frame, race progress and the world transform.
#include <cfloat>
#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

namespace {

// Unlike the engine's helper this answers `min` for a degenerate span: two nodes at the same
// path position then count as passed as soon as the pawn is past that position.
float InverseLerpUnclamped(float min, float max, float value) {
  if (std::fabs(max - min) < FLT_TRUE_MIN) return min;
  return (value - min) / (max - min);
}

}  // namespace

Quat Pawn::PathSpaceRotation() const { return pathSpace ? pathSpace->rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f); }
Vec3 Pawn::PathSpacePosition() const { return pathSpace ? pathSpace->position() : Vec3(0.0f); }

void Pawn::UpdatePositions() {
  // The path-space frame's world rotation, read as it is set.
  bool spaceRotationRead = false;
  Quat spaceRotation(1.0f, 0.0f, 0.0f, 0.0f);
  if (previousPathNode && nextPathNode && track) {
    if (position.z >= track->length) velocity.z = -10.0f;  // pushed back from the end of the track
    position.z = math::Clamp(position.z, 0.0f, track->length);
    float t = InverseLerpUnclamped(previousPathNode->position, nextPathNode->position, position.z);
    // At most one node per step: a pawn that skips two catches up in the next step.
    if (t > 1.0f) {
      GotoNextPathNode();
      t = 0.0f;
    } else if (t < 0.0f) {
      GotoPreviousPathNode();
      t = 1.0f;
    }
    if (pathSpace && previousPathNode && nextPathNode) {
      CacheBracket();
      pathSpace->SetPosition(previousNodePosition_ + (nextNodePosition_ - previousNodePosition_) * t);
      spaceRotation = pathSpace->SetRotationAndGet(glm::normalize(glm::slerp(previousNodeRotation_, nextNodeRotation_, t)));
      spaceRotationRead = true;
    }
  } else if (pathSpace) {
    spaceRotation = pathSpace->SetRotationAndGet(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    spaceRotationRead = true;
  }

  pathLocalFloorPosition.x = pathLocalPosition.x;
  pathLocalFloorPosition.y = floorObjectFound ? floorLocalPoint.y : GetHeightOnSideRampAt(pathLocalPosition.x);

  if (!spaceRotationRead) spaceRotation = PathSpaceRotation();
  forwardRotation = spaceRotation * math::Euler(0.0f, direction, 0.0f);

  Vec3 v = velocity;
  // On the steep part of a wall the lateral speed is mostly vertical in the world.
  if (physicsMode == PhysicsMode::HalfPipe && localSideRampPosition.y > 8.0f && localSideRampPosition.y < 24.0f)
    v = Vec3(0.1f * v.x, Sigma() * v.x, v.z);
  worldSpaceVelocity = spaceRotation * v;
  localVelocity = glm::inverse(transform().rotation()) * worldSpaceVelocity;

  if (!dead) cameraTargetPosition = graphicsHolder ? graphicsHolder->position() : transform().position();
}

void Pawn::CacheBracket() {
  if (cachedPrevious_ != previousPathNode) {
    cachedPrevious_ = previousPathNode;
    previousNodePosition_ = previousPathNode->WorldPosition();
    previousNodeRotation_ = previousPathNode->WorldRotation();
  }
  if (cachedNext_ != nextPathNode) {
    cachedNext_ = nextPathNode;
    nextNodePosition_ = nextPathNode->WorldPosition();
    nextNodeRotation_ = nextPathNode->WorldRotation();
  }
}

void Pawn::GotoNextPathNode() {
  if (!nextPathNode) return;
  previousPathNode = nextPathNode;
  nextPathNode = previousPathNode->nextNode;
  if (previousPathNode->owner) SetCurrentTrackPiece(previousPathNode->owner);
  OnPathNodeEnter(previousPathNode);
}

void Pawn::GotoPreviousPathNode() {
  if (!previousPathNode) return;
  nextPathNode = previousPathNode;
  previousPathNode = nextPathNode->previousNode;
  if (nextPathNode->owner) SetCurrentTrackPiece(nextPathNode->owner);
}

void Pawn::SetCurrentTrackPiece(TrackPiece* trackPiece) {
  if (currentTrackPiece) {
    auto& pawns = currentTrackPiece->pawns;
    for (size_t i = 0; i < pawns.size(); ++i)
      if (pawns[i] == this) {
        pawns.erase(pawns.begin() + static_cast<long>(i));
        break;
      }
  }
  currentTrackPiece = trackPiece;
  previousTrackPiece = trackPiece ? trackPiece->previousTrackPiece.get() : nullptr;
  nextTrackPiece = trackPiece ? trackPiece->nextTrackPiece.get() : nullptr;
  if (trackPiece) trackPiece->pawns.push_back(this);
}

void Pawn::SetPositionOnTrack(const Vec3& newPosition) {
  position = newPosition;
  if (!track) return;
  if (pathSpace && track->pawnSpaceHolder && pathSpace->parent() != track->pawnSpaceHolder)
    pathSpace->SetParent(track->pawnSpaceHolder, true);
  for (PathNode* node : track->pathNodes) {
    if (!node || !node->nextNode) continue;
    if (node->position <= position.z && position.z < node->nextNode->position) {
      SetCurrentTrackPiece(node->owner);
      previousPathNode = node;
      nextPathNode = node->nextNode;
      break;
    }
  }
  // Show the pawn where it stands at once (the camera snaps to it right after spawning).
  if (previousPathNode && nextPathNode && pathSpace) {
    const float t = math::Clamp01(InverseLerpUnclamped(previousPathNode->position, nextPathNode->position, position.z));
    cachedPrevious_ = cachedNext_ = nullptr;  // a new track, or a node moved by its builder
    CacheBracket();
    pathSpace->SetPosition(previousNodePosition_ + (nextNodePosition_ - previousNodePosition_) * t);
    pathSpace->SetRotation(glm::normalize(glm::slerp(previousNodeRotation_, nextNodeRotation_, t)));
    // The pipe point under the pawn is known before its first step, so it shows there at once.
    PipeTracking();
    pathLocalPosition = physicsMode == PhysicsMode::HalfPipe ? localSideRampPosition : Vec3(position.x, position.y, 0.0f);
    RefreshTransform();
  }
}

void Pawn::RefreshRaceProgress() {
  if (!track || track->pathNodes.empty()) return;
  raceProgress = math::InverseLerp(track->pathNodes.front()->position, track->pathNodes.back()->position, position.z);
}

void Pawn::RefreshTransform() {
  const Quat spaceRotation = PathSpaceRotation();
  const Vec3 worldPosition = (floorObjectFound && grounded && physicsMode == PhysicsMode::Normal)
                                 ? floorWorldPoint
                                 : PathSpacePosition() + spaceRotation * pathLocalPosition;
  const Quat worldRotation =
      glm::normalize(spaceRotation * math::Euler(pitch, 0.0f, roll + lean) * math::Euler(0.0f, direction, 0.0f));
  transform().SetPositionAndRotation(worldPosition, worldRotation);  // the kinematic body follows
}

}  // namespace velora
