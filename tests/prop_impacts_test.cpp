// Impact feedback of the props the game ships: the pieces of a smashed prop sound and raise
// dust where they land, a loose prop knocked into the air raises dust where it comes down, a
// skin can name its own impact sound, and the reader of all this refuses bad content naming
// the file and the field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/items/extended_rigidbody.hpp"
#include "game/items/impact_feedback_content.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/track/content_caches.hpp"
#include "game/world/level_option.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/effect_library.hpp"
#include "game/util/game_effect_pooled_object.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "game/util/sound_library.hpp"
#include "game/world/game_camera.hpp"
#include "support/game_fixture.hpp"
#include "support/sounding.hpp"

namespace velora::test {
namespace {

size_t SoundingCount(const AudioGroup* group) { return SoundingOf(group).size(); }

// Compares the addresses of the template roots, so the held copy must come from this very
// template; one of the same name would not do. The checks before it run first and make a null
// effect or an empty holder answer false.
bool HoldsCopyOf(const GameEffectPooledObject& holder, const Template* effect) {
  return effect && holder.gameObject().activeInHierarchy() && holder.tempEffect && holder.tempTemplate.valid() &&
         &holder.tempTemplate.root() == &effect->root();
}

class PropImpactsTest : public GameFixture {
 protected:
  // The base fixture is set up first; the links are cleared before the services start, so that no
  // links set by an earlier test stay in use.
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems
    InitServices();
  }
  // The save for level 5 is written before booting, so that the race started from the menu is that
  // level. The 30 frames let the race get going before the scene's shared systems are checked.
  void StartRace() {
    std::string error;
    ASSERT_TRUE(LevelOption::WriteSave(5, error)) << error;
    ASSERT_TRUE(BootToMainMenu());
    Logic().StartGame();
    ASSERT_EQ(Logic().CurrentGameState(), GameLogic::GameState::Gameplay);
    RunFrames(30);
    ASSERT_NE(The::resources, nullptr);
    ASSERT_NE(ObjectPooling::instance, nullptr);
  }
  // The argument true brings in inactive props too, so callers test activeInHierarchy themselves.
  std::vector<Prop*> Props() const { return engine_->scene().FindObjectsOfType<Prop>(true); }
};

TEST_F(PropImpactsTest, TheShippedPiecesOfASmashedPropSoundAndRaiseDustWhereTheyLand) {
  StartRace();
  // The first prop ahead that stands in the world and breaks into pieces with feedback.
  Prop* smashed = nullptr;
  // The search runs again as the race goes on, for up to 1200 frames. The loop has no break, so
  // among several matches in one frame the last is kept. The null checks on skin and breakEffect
  // must stand before the call that goes through them.
  RunUntil([&] {
    for (Prop* prop : Props())
      if (prop->gameObject().activeInHierarchy() && prop->breakable && !prop->broken && prop->skin &&
          prop->skin->breakEffect &&
          !prop->skin->breakEffect->gameObject().GetComponentsInChildren<ExtendedRigidbody>(true).empty())
        smashed = prop;
    return smashed != nullptr;
  }, 1200);
  ASSERT_NE(smashed, nullptr) << "level 5 has props whose skins break into pieces with impact feedback";
  // Inactive pieces are included because the break effect lies dormant until the smash, and the
  // list is taken beforehand so that the same pieces can be watched afterwards.
  std::vector<ExtendedRigidbody*> pieces =
      smashed->skin->breakEffect->gameObject().GetComponentsInChildren<ExtendedRigidbody>(true);
  const AudioGroup* impact = SoundLibrary::Get().Find("propImpact");
  const Template* dust = EffectLibrary::Get().Find("landingDust");
  ASSERT_NE(impact, nullptr);
  ASSERT_NE(dust, nullptr);
  for (const ExtendedRigidbody* piece : pieces) {
    ASSERT_EQ(piece->collisionSets.size(), 1u);
    // The clips were taken when the skin woke, not at the smash.
    EXPECT_EQ(piece->collisionSets[0].sounds.size(), impact->clipList.size());
  }

  // The force throws the pieces up and forward, so they have a fall to land from; the null pawn
  // means that no one is named as the breaker.
  smashed->Break(Vec3(0.0f, 4.0f, 6.0f), nullptr);
  ExtendedRigidbody* landed = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (ExtendedRigidbody* piece : pieces)
      if (piece->firedCount() > 0) landed = piece;
    return landed != nullptr;
  }, 180)) << "a piece comes down within three seconds";
  const GameSound* sound = landed->lastSound();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(OfGroup(*sound, impact)) << "one of the prop impact clips";
  EXPECT_TRUE(sound->source.isPlaying());
  EXPECT_FLOAT_EQ(sound->source.minDistance(), ExtendedRigidbody::SOUND_MIN_DISTANCE);
  EXPECT_GT(sound->source.volume(), 0.0f);
  // The tolerance of 3 allows for the piece moving on after the contact that made the sound. The
  // dust is held to 0.01 of the sound instead, because both are put at the same contact point.
  EXPECT_LT(glm::length(sound->source.position() - landed->transform().position()), 3.0f) << "at the piece's contact";
  const GameEffectPooledObject* effect = landed->lastEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(HoldsCopyOf(*effect, dust)) << "the pool holds a copy of the dust";
  EXPECT_LT(glm::length(effect->tempEffect->transform().position() - sound->source.position()), 0.01f);
}

TEST_F(PropImpactsTest, ALooseShippedPropKnockedIntoTheAirRaisesDustWhereItComesDown) {
  StartRace();
  Prop* loose = nullptr;
  // A prop qualifies when physics moves it, so its body is not kinematic, and when it carries an
  // ExtendedRigidbody, which is what reports the landing.
  RunUntil([&] {
    for (Prop* prop : Props())
      if (prop->gameObject().activeInHierarchy() && prop->body && !prop->body->isKinematic() && !prop->broken &&
          prop->gameObject().GetComponent<ExtendedRigidbody>())
        loose = prop;
    return loose != nullptr;
  }, 1200);
  ASSERT_NE(loose, nullptr) << "level 5 has loose props that took their skin's impact feedback";
  ExtendedRigidbody& feedback = *loose->gameObject().GetComponent<ExtendedRigidbody>();
  ASSERT_FALSE(feedback.collisionSets.empty());
  EXPECT_TRUE(feedback.collisionSets[0].sounds.empty()) << "the prop's own impact sound plays on its contacts";

  // Lifting by 8 gives the fall enough speed for the feedback to fire. A resting body may be
  // asleep and would then not be simulated, hence the wake-up after the move.
  loose->transform().SetPosition(loose->transform().position() + Vec3(0.0f, 8.0f, 0.0f));
  loose->body->WakeUp();
  ASSERT_TRUE(RunUntil([&] { return feedback.firedCount() > 0; }, 180)) << "it comes down hard enough";
  const GameEffectPooledObject* effect = feedback.lastEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(HoldsCopyOf(*effect, EffectLibrary::Get().Find("landingDust")));
  // The allowance grows with the prop, since its contact lies away from its origin: a height scale
  // of 1.5 allows 3. fabs keeps it positive for a mirrored prop.
  EXPECT_LT(glm::length(effect->tempEffect->transform().position() - loose->transform().position()),
            std::fabs(loose->transform().lossyScale().y) * 2.0f)
      << "at the prop's contact";
}

TEST_F(PropImpactsTest, ASkinThatNamesItsOwnImpactSoundKnocksWithItAndTheOthersWithTheDefault) {
  StartRace();
  const AudioGroup* barrel = SoundLibrary::Get().Find("barrelKnock");
  const AudioGroup* fallback = SoundLibrary::Get().Find(PropSkin::DEFAULT_IMPACT_SOUND);
  ASSERT_NE(barrel, nullptr);
  ASSERT_NE(fallback, nullptr);
  // Two props as a track lays them out, wearing the level's skins for their types.
  const auto place = [&](PropType type) -> Prop& {
    // The type must be set before SetupSkin, which picks the skin by it. The prop goes near the
    // camera, or to the origin when the scene has none.
    GameObject& object = engine_->scene().CreateGameObject("TestProp");
    object.transform().SetPosition(The::camera ? The::camera->transform().position() + Vec3(0.0f, 0.0f, 10.0f) : Vec3(0.0f));
    Prop& prop = object.AddComponent<Prop>();
    prop.type = type;
    prop.SetupSkin();
    return prop;
  };
  Prop& knocked = place(PropType::Barrel);
  ASSERT_NE(knocked.skin, nullptr);
  EXPECT_EQ(knocked.SkinImpactSound(), barrel) << "the barrel skin names its own sound";
  // Other props in the running race may already be sounding from this group, so the check is for
  // one more than before and not for exactly one.
  const size_t before = SoundingCount(barrel);
  knocked.Impact();
  EXPECT_EQ(SoundingCount(barrel), before + 1);

  Prop& box = place(PropType::Box);
  ASSERT_NE(box.skin, nullptr);
  // Null here means that the skin names no sound; Impact then falls back to the default group,
  // which the next count confirms.
  EXPECT_EQ(box.SkinImpactSound(), nullptr) << "the box skin names none";
  const size_t fallbackBefore = SoundingCount(fallback);
  box.Impact();
  EXPECT_EQ(SoundingCount(fallback), fallbackBefore + 1) << "so it knocks with the default";
}

// The first set fills in the fields with values unlike the defaults, so a field that was skipped
// would show; the second is empty and yields the defaults alone.
TEST(ImpactFeedbackContent, ReadsEveryFieldOfASet) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"impacts": [
      {"name": "hard", "minImpact": 3, "maxImpact": 40, "sounds": ["propImpact", "propBreak"], "volume": 0.5,
       "randomPitch": 0.2, "effects": ["landingDust", "collisionSparks"], "alignEffectToSurface": true,
       "vibration": "Medium"},
      {}]})");
  const ContentNode node("content/track/default_props.json", doc);
  ContentCaches caches(ContentFolder::Get());
  const std::vector<ExtendedRigidbody::CollisionFeedback> sets = ImpactFeedbackContent::ReadSets(node, "impacts", caches);
  ASSERT_EQ(sets.size(), 2u);
  const ExtendedRigidbody::CollisionFeedback& hard = sets[0];
  EXPECT_EQ(hard.Name, "hard");
  EXPECT_FLOAT_EQ(hard.minImpact, 3.0f);
  EXPECT_FLOAT_EQ(hard.maxImpact, 40.0f);
  // Sounds stay as group names in the set, while the effects below are already resolved to the
  // library's own templates and compared by pointer.
  EXPECT_EQ(hard.soundGroups, (std::vector<std::string>{"propImpact", "propBreak"}));
  EXPECT_FLOAT_EQ(hard.volume, 0.5f);
  EXPECT_FLOAT_EQ(hard.randomPitch, 0.2f);
  ASSERT_EQ(hard.effectTemplates.size(), 2u);
  EXPECT_EQ(hard.effectTemplates[0], EffectLibrary::Get().Find("landingDust"));
  EXPECT_EQ(hard.effectTemplates[1], EffectLibrary::Get().Find("collisionSparks"));
  EXPECT_TRUE(hard.alignEffectToSurface);
  EXPECT_EQ(hard.vibrationType, ExtendedRigidbody::ImpactVibration::Medium);
  // An empty set takes the defaults: every impact below 5, silent, no effect, no vibration.
  const ExtendedRigidbody::CollisionFeedback& plain = sets[1];
  EXPECT_FLOAT_EQ(plain.minImpact, 0.0f);
  EXPECT_FLOAT_EQ(plain.maxImpact, 5.0f);
  EXPECT_FLOAT_EQ(plain.volume, 1.0f);
  EXPECT_TRUE(plain.soundGroups.empty());
  EXPECT_TRUE(plain.effectTemplates.empty());
  EXPECT_EQ(plain.vibrationType, ExtendedRigidbody::ImpactVibration::None);
  // A list that is absent is not an error: it reads as no sets at all.
  EXPECT_TRUE(ImpactFeedbackContent::ReadSets(node, "missing", caches).empty());
}

TEST(ImpactFeedbackContent, BadContentNamesTheFileAndTheField) {
  // One piece of bad content, the reader to run on it, and the path the error must name.
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const ContentNode&)> read;
    const char* field;
  };
  ContentCaches caches(ContentFolder::Get());
  const auto sets = [&](const ContentNode& n) { ImpactFeedbackContent::ReadSets(n, "impacts", caches); };
  const auto sound = [&](const ContentNode& n) { ImpactFeedbackContent::ReadSoundName(n, "impactSound", caches); };
  // Each row has a single mistake, so the field named can't be blamed on another. Indices count
  // from 0: impacts[1].effects[0] is the first effect of the second set, reached because the empty
  // set before it is accepted. For a range of 8 to 4 the blame falls on maxImpact.
  const Case cases[] = {
      {"a sound group the sound content lacks", R"({"impacts": [{"sounds": ["propImpact", "crash"]}]})", sets,
       "impacts[0].sounds[1]"},
      {"an effect the effect content lacks", R"({"impacts": [{}, {"effects": ["smoke"]}]})", sets, "impacts[1].effects[0]"},
      {"a vibration that is no strength", R"({"impacts": [{"vibration": "Huge"}]})", sets, "impacts[0].vibration"},
      {"a range that accepts nothing", R"({"impacts": [{"minImpact": 8, "maxImpact": 4}]})", sets, "impacts[0].maxImpact"},
      {"a negative volume", R"({"impacts": [{"volume": -1}]})", sets, "impacts[0].volume"},
      {"a pitch spread of a whole octave", R"({"impacts": [{"randomPitch": 1}]})", sets, "impacts[0].randomPitch"},
      {"a misspelt field", R"({"impacts": [{"sound": ["propImpact"]}]})", sets, "impacts[0].sound"},
      {"impacts that are no list", R"({"impacts": {"sounds": []}})", sets, "impacts"},
      {"a skin's own sound the content lacks", R"({"impactSound": "clonk"})", sound, "impactSound"},
  };
  for (const Case& c : cases) {
    const nlohmann::json doc = nlohmann::json::parse(c.json);
    const ContentNode node("content/track/default_props.json", doc);
    // Reaching ADD_FAILURE means that the reader threw nothing. Only ContentError is caught, so an
    // exception of another type fails the test as well.
    try {
      c.read(node);
      ADD_FAILURE() << c.name << ": was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/track/default_props.json") << c.name;
      EXPECT_EQ(e.field(), c.field) << c.name << ": " << e.what();
    }
  }
  // The counterpart to the last row: a name that the sound content has is returned as it is, so
  // the reader does not simply refuse all names.
  const nlohmann::json good = nlohmann::json::parse(R"({"impactSound": "barrelKnock"})");
  EXPECT_EQ(ImpactFeedbackContent::ReadSoundName(ContentNode("f.json", good), "impactSound", caches), "barrelKnock");
}

}  // namespace
}  // namespace velora::test
