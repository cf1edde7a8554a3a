#pragma once
// The persistent start-up object. It lives in the loading scene, survives every scene load,
// and runs the game's two preparation steps exactly once per process: before the game scene
// is loaded (InitializeGameBeforeLoading) and after it has loaded, just before it becomes
// active (InitializeGameAfterLoading). The game's own steps are in VeloraInitializer.
#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class GameInitializer : public Component {
 public:
  using Dictionary = std::map<std::string, std::any>;

  // Holder of generic level data for the ProcessJson hook.
  class AbstractDataList {
   public:
    virtual ~AbstractDataList() = default;
    Dictionary data;
    virtual std::pair<std::string, std::vector<std::string>> GetLevelIdentifiers() const = 0;
    virtual std::map<std::string, std::string> GetIdentifiers() const = 0;
  };

  // The one live start-up object; set on wake-up.
  static inline GameInitializer* Instance = nullptr;
  // Set as the last action of InitializeGameAfterLoading; never reset.
  static inline bool initialized = false;

  // Generic level data of the ProcessJson hook; this game stores nothing there.
  Dictionary data;

  // Hands the list's data to the level-data parser, keeps the result in `data`, and gathers
  // the levels from it. Nothing in the game calls it.
  virtual void ProcessJson(const AbstractDataList& dataList);
  // Called by the world builder at the start of every level, before it is generated.
  virtual void ApplyData() = 0;
  virtual void InitializeGameBeforeLoading() = 0;
  virtual void InitializeGameAfterLoading() = 0;
  virtual void GatherAllLevels() = 0;

 protected:
  GameInitializer() = default;
  GameInitializer(const GameInitializer&) = default;

  // Registers the first instance and makes it persist; a later one destroys its own object.
  void Awake() override;
  void OnDestroy() override;

  // The level-data parser behind ProcessJson: the list's own data as it is.
  virtual Dictionary ParseLevelData(const AbstractDataList& dataList) const { return dataList.data; }
};

}  // namespace velora
