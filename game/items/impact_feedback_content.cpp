/*
 * Reads impact feedback sets out of prop content and checks them while loading, so that bad data
 * fails with the field's name instead of staying silent in play. Each array entry becomes one set,
 * in file order, which matters because the first matching set answers an impact. Sounds are kept
 * as checked group names to be resolved later, whereas effects are resolved to templates here.
 */
#include "game/items/impact_feedback_content.hpp"

#include <algorithm>

#include "engine/scene/template.hpp"
#include "game/track/content_caches.hpp"
#include "game/util/effect_library.hpp"
#include "game/util/sound_library.hpp"

namespace velora {
namespace {

using Feedback = ExtendedRigidbody::CollisionFeedback;

// `key` serves only the failure message; for arrays the caller passes the element too, such as
// "sounds[2]".
void CheckSound(const ContentNode& node, const char* key, const std::string& name, ContentCaches& caches) {
  const std::vector<std::string>& known = caches.SoundGroupNames();
  if (std::find(known.begin(), known.end(), name) == known.end())
    node.Fail(key, "names no sound group of content/audio: " + name);
}

constexpr std::pair<const char*, ExtendedRigidbody::ImpactVibration> VIBRATIONS[] = {
    {"None", ExtendedRigidbody::ImpactVibration::None},
    {"Small", ExtendedRigidbody::ImpactVibration::Small},
    {"Medium", ExtendedRigidbody::ImpactVibration::Medium},
    {"Large", ExtendedRigidbody::ImpactVibration::Large},
};

Feedback ReadSet(const ContentNode& node, ContentCaches& caches) {
  // Refusing unknown keys makes a misspelt field fail; otherwise its default would quietly apply.
  node.RefuseUnknownKeys({"name", "minImpact", "maxImpact", "sounds", "volume", "randomPitch", "effects",
                          "alignEffectToSurface", "vibration"},
                         "is not a field of an impact feedback set");
  Feedback set;
  set.Name = node.String("name", "");
  // Missing bounds keep the struct's 0 and 5, and the check below sees the result: a set giving
  // only minImpact 10 fails, since 5 is not above 10.
  set.minImpact = node.Float("minImpact", set.minImpact);
  set.maxImpact = node.Float("maxImpact", set.maxImpact);
  // Equal positive bounds are refused too, because Accepts compares strictly and nothing would fit
  // between them.
  if (!(set.minImpact <= 0.0f && set.maxImpact <= 0.0f) && !(set.maxImpact > set.minImpact))
    node.Fail("maxImpact", "should be above minImpact (or both at most 0, for every impact)");
  set.volume = node.Float("volume", set.volume);
  if (set.volume < 0.0f) node.Fail("volume", "should be at least 0");
  set.randomPitch = node.Float("randomPitch", set.randomPitch);
  // Staying below 1 keeps the lowest pitch, 1 minus randomPitch, above zero.
  if (set.randomPitch < 0.0f || set.randomPitch >= 1.0f) node.Fail("randomPitch", "should be at least 0 and below 1");
  const std::vector<std::string> sounds = node.Strings("sounds");
  for (size_t i = 0; i < sounds.size(); ++i)
    CheckSound(node, ("sounds[" + std::to_string(i) + "]").c_str(), sounds[i], caches);
  set.soundGroups = sounds;
  const std::vector<std::string> effects = node.Strings("effects");
  // The library is loaded only when a set names an effect, and before the first Find.
  if (!effects.empty()) EffectLibrary::Get().EnsureLoaded(caches.folder() + "/effects");
  for (size_t i = 0; i < effects.size(); ++i) {
    const Template* effect = EffectLibrary::Get().Find(effects[i]);
    if (!effect) node.Fail(("effects[" + std::to_string(i) + "]").c_str(), "names no effect of content/effects: " + effects[i]);
    // The set stores the library's pointer, not a copy, so the template must live as long as the
    // sets that use it.
    set.effectTemplates.push_back(effect);
  }
  set.alignEffectToSurface = node.Bool("alignEffectToSurface", false);
  const std::string vibration = node.String("vibration", "None");
  bool known = false;
  for (const auto& [name, value] : VIBRATIONS)
    if (vibration == name) {
      set.vibrationType = value;
      known = true;
    }
  // An absent key reads as "None" and passes; the match is exact, so "small" fails.
  if (!known) node.Fail("vibration", "should be None, Small, Medium or Large, not " + vibration);
  return set;
}

}  // namespace

std::vector<Feedback> ImpactFeedbackContent::ReadSets(const ContentNode& node, const char* key, ContentCaches& caches) {
  std::vector<Feedback> sets;
  for (const ContentNode& entry : node.Items(key)) sets.push_back(ReadSet(entry, caches));
  return sets;
}

std::string ImpactFeedbackContent::ReadSoundName(const ContentNode& node, const char* key, ContentCaches& caches) {
  const std::string name = node.String(key);
  CheckSound(node, key, name, caches);
  return name;
}

}  // namespace velora
