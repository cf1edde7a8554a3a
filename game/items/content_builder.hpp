#pragma once
// Builds the track's contents (what stands on a piece: props, ramps, pads, pools, moving walls,
// coins, spawners, keys) from their descriptions in content/contents/*.json. A contents file
// is {"Items": [descriptions]}; each description becomes one template, laid out on the centre
// line of the shape its type rides on.
#include <vector>

#include "engine/scene/template.hpp"

namespace velora {

class AnimatorControllerLibrary;
class ContentCaches;
class ContentNode;
class ItemModels;
class TrackPieceLibrary;

class ContentBuilder {
 public:
  // The pieces whose centre lines the contents stand on, the animations their moving walls
  // name, the items that dress their coins and keys, the caches of their meshes. All must
  // outlive the builder; the templates it builds hold what they use.
  ContentBuilder(const TrackPieceLibrary& pieces, const AnimatorControllerLibrary& animations, const ItemModels& items,
                 ContentCaches& caches)
      : pieces_(pieces), animations_(animations), items_(items), caches_(caches) {}

  // One description. Throws ContentError naming the file and the field on bad data.
  Template Build(const ContentNode& description) const;
  // Every description of one contents file's root, in file order.
  std::vector<Template> BuildFile(const ContentNode& root) const;

 private:
  const TrackPieceLibrary& pieces_;
  const AnimatorControllerLibrary& animations_;
  const ItemModels& items_;
  ContentCaches& caches_;
};

}  // namespace velora
