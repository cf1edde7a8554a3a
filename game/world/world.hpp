#pragma once
// The game scene's level builder. At the start of every level it chooses the environment and
// its variation from the saved progress, has the track assembled, scatters the background
// scenery, recolours the level with the variation's palette, static-batches the scenery and
// sets up the sky and fog. It also offers slow motion.
#include <functional>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/component.hpp"
#include "game/track/environment.hpp"
#include "game/track/track_links.hpp"

namespace velora {

class EnvironmentProgressionHudUI;
class GameObject;
class MeshRenderer;
class Track;
class Transform;

class World : public ComponentOf<World> {
 public:
  using Curve = std::function<float(float)>;

  // What the saved progress asks of the environment choice.
  struct EnvironmentQuery {
    bool transitionLevelActive = false;  // a bonus level
    int environmentId = 0;
    int environmentStageId = 0;
    int tutorialLevel = 0;
    int environmentStageCount = 3;
    int environmentCount = 0;       // the registry's environments
    int bonusEnvironmentCount = 0;  // ... and bonus environments
    // Variations of an environment of either list.
    std::function<int(bool bonus, int environment)> variationCount;
  };
  struct EnvironmentChoice {
    bool bonus = false;
    int environment = -1;  // -1: no environment to choose from
    int variation = -1;    // -1: the environment has no variation
    bool showProgress = false;  // the environment progress display opens
    int progressStageCount = 0;
    int progressStage = 0;
  };
  // Bonus levels draw environment and variation from `random`; a normal level takes the saved
  // environment (wrapped into the list, so a hand-edited save cannot point past it) and the
  // variation of its stage.
  static EnvironmentChoice ChooseEnvironment(const EnvironmentQuery& query, Random& random);

  // Scene data.
  Track* track = nullptr;
  const Environment* currentEnvironment = nullptr;
  const Environment::EnvironmentVariation* currentVariation = nullptr;
  Transform* environmentObjectHolder = nullptr;  // parent of all side decoration
  Transform* garbageHolder = nullptr;            // parent of broken props' pieces
  Curve timeCurve;                               // return from slow motion; empty: smooth

  // The player crossing the finish line in first place slows the game for a moment; a bonus
  // level's lone rider always counts as first.
  float finishSlowMotionDuration = 0.6f;
  float finishSlowMotionScale = 0.3f;

  bool slowMotionEnabled = false;
  std::vector<GameObject*> backgroundProps;  // background scenery of this level
  SequenceHandle slowMotionSequence;

  World() = default;
  World(const World& other);

  // The level: environment, track with its pawns, background scenery, palette, batches, sky.
  void GenerateLevel();
  // Its two halves: the environment and the track with its pawns; then what only the picture
  // needs (background scenery, palette, batches, sky), which the level load pays for too.
  void BuildTrack();
  void BuildRenderData();
  void SetEnvironment();
  void CreateBackgroundProps();
  // The palette passes include switched-off objects: the pieces and their contents are
  // already switched off by the distance culling when this runs, and they are to wear the
  // palette when they come into view.
  void SetPalette();
  void BatchLevel();
  // What the track reads from and tells the game; filled from the save data as the level starts.
  TrackLinks& trackLinks() { return trackLinks_; }
  // The display the environment choice opens and closes; the HUD sets it when it exists.
  EnvironmentProgressionHudUI* environmentProgressionHud = nullptr;

  // Places between min and max (both included, negative counts as 0) of the templates on the
  // anchors, no more than there are anchors, each template at most once until all were used.
  void CreateBackgroundProps(const std::vector<Transform*>& anchors, const std::vector<const GameObject*>& templates,
                             int minCount, int maxCount, Random& random);

  // Slows the game to `slowDownScale` for `duration` seconds of real time, then returns to
  // full speed over half a second of real time. A new call replaces a running one.
  SequenceHandle SlowMotion(float duration, float slowDownScale);
  Sequence SlowMotionSequence(float duration, float slowDownScale);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool finishSeen_ = false;
  void FillTrackLinks();
  TrackLinks trackLinks_;
};

}  // namespace velora
