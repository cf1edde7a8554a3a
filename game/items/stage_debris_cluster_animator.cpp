/*
 * Records each piece's resting position with a random phase, height and speed at wake-up, skipping
 * null entries. Every frame then places the piece anew from that record, so offsets never
 * accumulate.
 */
#include "game/items/stage_debris_cluster_animator.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

void StageDebrisClusterAnimator::Awake() {
  pieces_.clear();
  pieces_.reserve(pieceTransforms.size());
  Random& random = Random::Global();
  for (Transform* piece : pieceTransforms) {
    if (!piece) continue;
    DebrisPiece record;
    record.transform = piece;
    record.initialLocalPosition = piece->localPosition;
    record.initialLocalRotation = piece->localRotation;
    record.timeOffset = random.Range(0.0f, 1.0f);
    record.bobHeight = random.Range(0.5f, 1.0f);
    record.speed = random.Range(0.2f, 1.0f);
    pieces_.push_back(record);
  }
}

void StageDebrisClusterAnimator::Update() {
  const float now = static_cast<float>(Time::time());
  for (const DebrisPiece& piece : pieces_) {
    const float s = std::sin(piece.timeOffset + now * piece.speed);
    const Vec3 initial = piece.initialLocalPosition;
    // The sideways term scales with the resting x: at x 10, height 1 and s 1 the piece rises 1 and
    // moves 0.3 toward zero; at s -1 it sinks and moves outward.
    piece.transform->SetLocalPosition(initial + Vec3(s * piece.bobHeight * initial.x * -0.03f, s * piece.bobHeight, 0.0f));
  }
}

}  // namespace velora
