#pragma once
// What the track's assembly sees of the items a content carries (coins, keys, power-up
// boxes): their kind, so that it can list them per piece. The items themselves are
// game/items's (Item and its kinds).
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class GameObject;

class ContentItem : public Component {
 public:
  enum class Kind { Other, Coin, Key, PowerUp };

  virtual Kind kind() const { return Kind::Other; }
  // The finish piece's own keys are told so as the track places that piece.
  virtual void MarkFinishKey() {}

  // Every item of `kind` in `root`'s tree, switched-off ones included, in tree order.
  static std::vector<ContentItem*> InTree(const GameObject& root, Kind kind);
};

}  // namespace velora
