// The UI's animation state machine: clips pose the object and, through bone curves, the named
// parts below it, which stand at their authored place in states that leave them out.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator_controller_reader.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"

namespace velora::test {
namespace {

// A panel whose "Swap" state shrinks its content away and pops its label in; "Rest" keys
// only the panel itself.
std::shared_ptr<const AnimatorController> Controller() {
  const nlohmann::json json = nlohmann::json::parse(R"({
    "name": "Panel", "parameters": [{"name": "Swap", "type": "Trigger"}], "defaultState": "Rest",
    "states": [
      {"name": "Rest", "clip": {"duration": 0.1, "loop": true, "scale": [{"time": 0, "value": [1, 1, 1]}]}},
      {"name": "Swap", "clip": {"duration": 1.0,
        "color": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [1, 1, 1, 0.5]}],
        "bones": {"Content": {"scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [0, 0, 0]}]},
                  "Label": {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 100, 0]}]},
                  "Missing": {"scale": [{"time": 0, "value": [2, 2, 2]}]}}}}],
    "transitions": [{"from": "Any State", "to": "Swap", "conditions": [{"parameter": "Swap", "mode": "If"}]},
                    {"from": "Swap", "to": "Rest", "exitTime": 1}]})");
  return std::make_shared<AnimatorController>(AnimatorControllerReader::Read(json, "panel.json"));
}

TEST(UiAnimatorTest, BoneCurvesPoseNamedPartsAndStatesWithoutThemPutThemBack) {
  Scene scene;
  GameObject& panel = scene.CreateGameObject("Panel");
  panel.AddComponent<RectTransform>();
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  GameObject& content = scene.CreateGameObject("Content", &panel.transform());
  RectTransform& contentRect = content.AddComponent<RectTransform>();
  contentRect.scale = 0.8f;  // its authored size
  GameObject& box = scene.CreateGameObject("Box", &panel.transform());
  box.AddComponent<RectTransform>();
  GameObject& label = scene.CreateGameObject("Label", &box.transform());  // found below a child too
  RectTransform& labelRect = label.AddComponent<RectTransform>();
  labelRect.anchoredPosition = Vec2(10.0f, 20.0f);

  UiAnimator& animator = panel.AddComponent<UiAnimator>(Controller());
  animator.ApplyPose();
  EXPECT_FLOAT_EQ(contentRect.scale, 0.8f) << "at rest the parts stand as authored";
  EXPECT_EQ(labelRect.anchoredPosition, Vec2(10.0f, 20.0f));

  animator.animator().SetTrigger("Swap");
  animator.Advance(0.0f);
  animator.Advance(0.25f);
  EXPECT_NEAR(contentRect.scale, 0.5f, 1e-4f) << "half way to nothing";
  EXPECT_NEAR(labelRect.anchoredPosition.y, 45.0f, 1e-3f) << "moved from its layout place";
  EXPECT_NEAR(group.alpha, 0.875f, 1e-4f);
  animator.Advance(0.5f);
  EXPECT_NEAR(contentRect.scale, 0.0f, 1e-4f);
  EXPECT_NEAR(labelRect.anchoredPosition.y, 95.0f, 1e-3f) << "offsets do not pile up frame on frame";
  EXPECT_NEAR(labelRect.anchoredPosition.x, 10.0f, 1e-4f);

  animator.Advance(0.3f);  // past the clip: back to rest
  animator.Advance(0.0f);
  EXPECT_TRUE(animator.animator().IsInState("Rest"));
  EXPECT_FLOAT_EQ(contentRect.scale, 0.8f) << "a state without its keys puts it back";
  EXPECT_EQ(labelRect.anchoredPosition, Vec2(10.0f, 20.0f));

  // Another controller takes the parts' poses back to their layout.
  animator.animator().SetTrigger("Swap");
  animator.Advance(0.0f);
  animator.Advance(0.5f);
  animator.SetController(nullptr);
  EXPECT_FLOAT_EQ(contentRect.scale, 0.8f);
  EXPECT_EQ(labelRect.anchoredPosition, Vec2(10.0f, 20.0f));
}

}  // namespace
}  // namespace velora::test
