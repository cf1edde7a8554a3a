#include "game/track/resource_manager.hpp"

#include "engine/scene/game_object.hpp"
#include "game/core/the.hpp"

namespace velora {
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

void ResourceManager::Awake() { The::Register(The::resources, this); }
void ResourceManager::OnDestroy() { The::Unregister(The::resources, this); }

}  // namespace velora
