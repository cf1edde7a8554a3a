#pragma once
// The inventory's authored items, read from a content folder's skins/: the vehicle
// skins (vehicles.json), the character skins on their shared rig (characters.json), the teams
// (teams.json), and the reward items list with the gem chest (rewards.json). Each item is a
// template built from parameters: primitive parts placed, turned, sized and coloured. A
// level's registry is filled from it; nothing is rebuilt per level.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/template.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/racing/skins/team_skin.hpp"

namespace velora {

class ResourceManager;

class SkinContent {
 public:
  // The process's skins: those of the content folder in use, loaded on first use and kept
  // until Release(). Throws ContentError naming the file and the field on bad data.
  static const SkinContent& Get();
  // Drops the process's skins with their templates and material; the next Get() reads them
  // afresh. No pawn or registry may still hold them.
  static void Release();
  // Get(), or an empty catalog when the content is bad (the error is logged once).
  static const SkinCatalog& CatalogOrEmpty();
  // Reads the skin files of `folder` (by default the content folder in use) afresh. Throws
  // ContentError naming the file and the field on bad data.
  static std::unique_ptr<SkinContent> Read();
  static std::unique_ptr<SkinContent> Read(const std::string& folder);

  // Gives the registry the item lists.
  void FillRegistry(ResourceManager& registry) const;

  std::vector<Template> vehicles;
  std::vector<Template> characters;
  Template gemChest;
  std::vector<std::unique_ptr<TeamSkin>> teams;
  // The riders' animation state machine (content/anim/rider.json), shared by every rider.
  std::shared_ptr<const AnimatorController> riderController;
  SkinCatalog catalog;
  MaterialPtr vertexColor;  // what every coloured part is drawn with

 private:
  void Load(const std::string& folder);
};

}  // namespace velora
