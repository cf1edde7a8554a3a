#pragma once
// The pick-ups, power-ups and their effects as the registry's "items" describe them: low-poly
// models of primitive parts, the state machines they play, pick-up volumes and the collect
// bursts. Built once per content folder (TrackContent owns them); each level gets the templates.
#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/template.hpp"

namespace velora {

class AnimatorController;
class AnimatorControllerLibrary;
class ContentNode;
class GameObject;

class ItemModels {
 public:
  // Reads `items`; faults name the file and the field. `material` draws the vertex colours.
  static ItemModels Load(const ContentNode& items, const AnimatorControllerLibrary& animations,
                         const MaterialPtr& material);

  Template coin;
  Template key;
  std::vector<Template> powerUps;  // the pick-up boxes
  Template magnetPowerUp;          // what a magnet box hands over
  Template meleeRing;              // what a sword box hands over
  Template coinCollect;
  Template coinLowGraphicsCollect;

  // The leader's crown of `crown`'s parts, standing on its origin, with its RewardObject and
  // the state machine its "animation" names.
  static Template BuildCrown(const ContentNode& crown, const AnimatorControllerLibrary& animations,
                             const MaterialPtr& material);

  // Makes `object` a coin or a key as the templates are (contents place their own).
  void DressCoin(GameObject& object) const;
  void DressKey(GameObject& object) const;

 private:
  struct Look {
    MeshPtr mesh;
    float size = 1.0f;
    std::shared_ptr<const AnimatorController> animation;  // none: the model stands still
  };
  static Look ReadLook(const ContentNode& node, const AnimatorControllerLibrary& animations, float defaultSize);
  void Dress(GameObject& object, const Look& look, float pickupRadius) const;
  GameObject& AddGraphics(GameObject& parent, const MeshPtr& mesh, float size,
                          const std::shared_ptr<const AnimatorController>& animation) const;

  MaterialPtr material_;
  Look coinLook_;
  Look keyLook_;
  float coinRadius_ = 0.8f;
  float keyRadius_ = 0.8f;
};

}  // namespace velora
