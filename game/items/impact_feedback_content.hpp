#pragma once
// Reads impact feedback sets and sound group names from prop content. A set:
//   {"name": "landing", "minImpact": 3, "maxImpact": 40, "sounds": ["propImpact"],
//    "volume": 0.1, "randomPitch": 0.15, "effects": ["landingDust"],
//    "alignEffectToSurface": false, "vibration": "None" | "Small" | "Medium" | "Large"}
// Sounds name groups of the content folder's sound content (all their clips are used), effects
// name templates of its effect content; an unknown name fails with the file and the field.
#include <string>
#include <vector>

#include "engine/storage/content_node.hpp"
#include "game/items/extended_rigidbody.hpp"

namespace velora {

class ContentCaches;

namespace ImpactFeedbackContent {

// The sets of the array at `key` of `node`, in order; none when the key is missing.
// `caches` gives the content folder and its sound groups.
std::vector<ExtendedRigidbody::CollisionFeedback> ReadSets(const ContentNode& node, const char* key, ContentCaches& caches);
// The sound group named at `key` (a string); fails when the sound content has no such group.
std::string ReadSoundName(const ContentNode& node, const char* key, ContentCaches& caches);

}  // namespace ImpactFeedbackContent

}  // namespace velora
