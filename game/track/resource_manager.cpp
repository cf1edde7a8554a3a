/*
 * Answers the track's questions about which template, skin, material or content set to use. Most
 * lookups are linear searches that take the first match and skip empty entries where a list holds
 * pointers. What depends on the level comes through `links`, which the track sets before it asks
 * for a content set; without it the lookups fall back to the scene's own lists and level 0.
 * Returned pointers refer into the registry's or start-up's lists, so those lists must not be
 * resized while a result is in use.
 */
#include "game/track/resource_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/the.hpp"
#include "game/track/track_constants.hpp"
#include "game/track/track_links.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

const TrackPiece* ResourceManager::GetTrackPiece(TrackShapeType shape) const {
  for (const TrackPiece* piece : defaultTrackPieces)
    if (piece && piece->shape == shape) return piece;
  Log::Error("No suitable track piece content was found for " + gameObject().name);
  return nullptr;
}

const Environment* ResourceManager::CurrentEnvironment() const { return links ? links->currentEnvironment : nullptr; }

const Environment::EnvironmentVariation* ResourceManager::CurrentVariation() const {
  return links ? links->currentVariation : nullptr;
}

const Environment::TrackGeometrySkin* ResourceManager::GetTrackGeometrySkin(TrackShapeType shape) const {
  if (const Environment::EnvironmentVariation* variation = CurrentVariation())
    for (const Environment::TrackGeometrySkin& skin : variation->trackGeometrySkin)
      if (skin.shape == shape) return &skin;
  return GetDefaultsTrackGeometrySkin(shape);
}

const Environment::TrackGeometrySkin* ResourceManager::GetDefaultsTrackGeometrySkin(TrackShapeType shape) const {
  for (const Environment::TrackGeometrySkin& skin : defaultGeometrySkins)
    if (skin.shape == shape) return &skin;
  return nullptr;
}

// Looks at the current variation alone: unlike `GetTrackGeometrySkin` it doesn't fall back to the
// defaults, so the caller must handle null.
MaterialPtr ResourceManager::GetTrackPieceMaterialFromSkinPool(TrackShapeType shape) const {
  if (const Environment::EnvironmentVariation* variation = CurrentVariation())
    for (const Environment::TrackGeometrySkin& skin : variation->trackGeometrySkin)
      if (skin.shape == shape) return skin.trackMaterial;
  return nullptr;
}

// Bonus levels come first, then the start-up sets when there are any, and last the scene's own.
const ContentSet* ResourceManager::GetCurrentContentSet() {
  if (links && links->counters.transitionLevelActive) return GetContentSet(bonusLevelContentSets, false);
  if (links && !links->StartUp().contentSets.empty()) return GetContentSet(links->StartUp().contentSets, false);
  return GetContentSet(trackPieceContentSets, false);
}

const ContentSet* ResourceManager::GetCurrentFinishLineContentSet() { return GetContentSet(finishLineContentSets, true); }

const ContentSet* ResourceManager::GetContentSet(const std::vector<ContentSet>& contentSetList, bool finishLine) {
  if (contentSetList.empty()) return nullptr;
  const int level = links ? links->counters.overallLevel : 0;
  std::vector<const ContentSet*> sorted;
  sorted.reserve(contentSetList.size());
  // Sorts pointers rather than sets, so the caller's list keeps its order and the result points at
  // the original entry. The stable sort leaves sets with equal levels in list order, and the first
  // of them wins.
  for (const ContentSet& set : contentSetList) sorted.push_back(&set);
  std::stable_sort(sorted.begin(), sorted.end(), [](const ContentSet* a, const ContentSet* b) {
    return a->availableFromLevel > b->availableFromLevel;
  });
  // If the highest set opens at level 20 and the period is 3, levels 20 to 22 use that set and 23
  // is the first of the rotation.
  const int rotationFrom = sorted.front()->availableFromLevel + TrackConstants::RANDOMIZED_CONTENT_SET_CHANGE_PERIOD;
  if (level >= rotationFrom && !finishLine) return GetContentSetFromRandomizedList(sorted, rotationFrom);
  // Sorted from high to low, so the first set that is available is the highest. Null when the
  // level is below all of them.
  for (const ContentSet* set : sorted)
    if (set->availableFromLevel <= level) return set;
  return nullptr;
}

const ContentSet* ResourceManager::GetContentSetFromRandomizedList(const std::vector<const ContentSet*>& sorted,
                                                                   int lastContentSetLevel) {
  if (sorted.empty()) return nullptr;
  const int level = links ? links->counters.overallLevel : 0;
  // Counts from 1 at the first level of the rotation.
  if (links) links->gameLogic.randomizedContentLevel = level - lastContentSetLevel + 1;
  std::vector<const ContentSet*> candidates;
  for (const ContentSet* set : sorted)
    if (set->useInRandomizedList) candidates.push_back(set);
  if (candidates.empty()) return sorted.front();
  if (!links) return candidates.front();

  std::vector<std::string>& saved = links->RandomizedContentSets();
  // Drops saved keys that no longer name a set in the list, as content can change between saves.
  saved.erase(std::remove_if(saved.begin(), saved.end(),
                             [&](const std::string& key) {
                               return std::none_of(sorted.begin(), sorted.end(),
                                                   [&](const ContentSet* set) { return set->key == key; });
                             }),
              saved.end());
  if (saved.empty()) {
    // Shuffles by giving each candidate a random number and sorting on it: draws of 0.7, 0.2 and
    // 0.5 save the second, third and first set in that order. A new order is drawn only once the
    // saved one is empty.
    std::vector<std::pair<float, const ContentSet*>> keyed;
    keyed.reserve(candidates.size());
    for (const ContentSet* set : candidates) keyed.emplace_back(Random::Global().Value01(), set);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) saved.push_back(entry.second->key);
  }
  links->SaveGame();
  // The first key is read but not removed here, so asking again gives the same set until the saved
  // list is changed elsewhere.
  for (const ContentSet* set : candidates)
    if (set->key == saved.front()) return set;
  return sorted.front();
}

const std::vector<Level>& ResourceManager::GetTutorialLevels() const {
  if (links && !links->StartUp().tutorialLevels.empty()) return links->StartUp().tutorialLevels;
  return levels.tutorialLevels;
}

namespace {
TrackPieceContent* FirstNamed(const std::vector<TrackPieceContent*>& contents, const std::string& name) {
  for (TrackPieceContent* content : contents)
    if (content && content->gameObject().name == name) return content;
  return nullptr;
}
}  // namespace

TrackPieceContent* ResourceManager::FindContent(const std::string& name) const {
  return FirstNamed(allContent.contents, name);
}

TrackPieceContent* ResourceManager::FindFinishLineContent(const std::string& name) const {
  for (const ContentSet& set : finishLineContentSets)
    if (TrackPieceContent* found = FirstNamed(set.contents, name)) return found;
  return nullptr;
}

// The global entry is set while the component lives, from waking to being destroyed.
void ResourceManager::Awake() { The::Register(The::resources, this); }
void ResourceManager::OnDestroy() { The::Unregister(The::resources, this); }

}  // namespace velora
