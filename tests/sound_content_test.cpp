/*
 * Checks the sound content that ships with the game as loaded data, without playing it. The tests
 * share one library, read from the content directory on first use, and walk its groups and clips.
 * They compare it with the names the sound table knows, then measure raw samples for loudness and
 * for the join of looping clips, and clip lengths for short effects. The limits for a clip follow
 * from the name of its group, so a renamed group is measured by other rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/sound_library.hpp"
#include "game/util/sounds.hpp"

using namespace velora;

namespace {

const SoundLibrary& ShippedLibrary() {
  static SoundLibrary library;
  // The initialiser of a local static runs once per process, so the load is tried once and a
  // failure is reported in whichever test asks first; later tests get the library as that load
  // left it.
  static const bool loaded = [] {
    std::string error;
    const bool ok = library.Load(std::string(VELORA_CONTENT_DIR) + "/audio", error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  (void)loaded;
  return library;
}

float PeakOf(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Full scale 1.0 gives 0 dB and 0.5 about -6 dB. Silence gets a fixed -200, as log10 of zero is
// minus infinity.
float DecibelsOf(float linear) { return linear > 0.0f ? 20.0f * std::log10(linear) : -200.0f; }

bool IsMusic(const std::string& name) { return name == "mainMenuLoop" || name == "bonusTrackLoop"; }
bool IsLoop(const std::string& name) {
  return IsMusic(name) || name == "driveGroundLoop" || name == "skiddingLoop" || name == "driveWaterLoop" ||
         name == "midAirLoop";
}

}  // namespace

TEST(SoundContentTest, EveryRegistryGroupIsThereWithTheClipsItsRuleNeeds) {
  const SoundLibrary& library = ShippedLibrary();
  int count = 0;
  const char* const* names = Sounds::Names(count);
  EXPECT_GE(count, 60);
  Sounds table;
  library.Fill(table);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    const AudioGroup* group = table.Find(names[i]);
    ASSERT_NE(group, nullptr) << "no group in content/audio";
    EXPECT_TRUE(group->HasClips());
    const bool random = group->type == AudioGroup::Type::Random || group->type == AudioGroup::Type::RandomNotLast;
    // Groups that pick at random need three clips, velocity groups two, the others one.
    EXPECT_GE(group->clipList.size(), random ? 3u : group->type == AudioGroup::Type::Velocity ? 2u : 1u);
  }
  EXPECT_FLOAT_EQ(table.midAirFadeIn, 0.15f);
  EXPECT_FLOAT_EQ(table.midAirFadeOut, 0.15f);
  EXPECT_FLOAT_EQ(table.progressbarBleepCooldown, 0.1f);
}

TEST(SoundContentTest, NoClipIsSilentOrClipsAndMusicSitsUnderTheEffects) {
  const SoundLibrary& library = ShippedLibrary();
  for (const AudioGroup& group : library.groups()) {
    for (const AudioClip* clip : group.clipList) {
      SCOPED_TRACE(clip->name());
      ASSERT_TRUE(clip->hasSamples());
      const float peak = DecibelsOf(PeakOf(*clip));
      EXPECT_GT(peak, -20.0f) << "too quiet to be heard";
      if (IsMusic(group.name)) {
        EXPECT_LE(peak, -7.9f) << "music sits about 8 dB under the effects";
      } else {
        EXPECT_LE(peak, -2.99f) << "effects peak at -3 dBFS at most";
      }
    }
  }
}

TEST(SoundContentTest, LoopsRunOnFromTheirEndIntoTheirStart) {
  const SoundLibrary& library = ShippedLibrary();
  for (const AudioGroup& group : library.groups()) {
    if (!IsLoop(group.name)) continue;
    for (const AudioClip* clip : group.clipList) {
      SCOPED_TRACE(clip->name());
      const std::vector<float>& s = clip->samples();
      ASSERT_GT(s.size(), 1000u);
      // The jump across the wrap is no bigger than the steps the clip takes anyway.
      float typicalStep = 0.0f;
      // Holds the largest step between neighbours, not an average. With 0.05 here, the wrap may
      // jump by 0.0506 at most: one percent more plus 0.0001.
      for (size_t i = 1; i < s.size(); ++i) typicalStep = std::max(typicalStep, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s.front() - s.back()), typicalStep * 1.01f + 1e-4f);
    }
  }
}

TEST(SoundContentTest, InterfaceAndPickUpSoundsAreShort) {
  const SoundLibrary& library = ShippedLibrary();
  const char* const shortOnes[] = {"click", "upgrade", "notEnoughCoins", "progressBarBleep", "fastSwish",
                                   "awaySwish", "rewardPopup", "rewardClaim", "shopTabOpen", "shopClose",
                                   "shopSelect", "shopEquip", "shopBuy", "collectCoin", "collectCoinWithMagnet",
                                   "currencyCount", "collectMagnet", "collectSwords", "collectChestKey", "countChestKey"};
  for (const char* name : shortOnes) {
    SCOPED_TRACE(name);
    const AudioGroup* group = library.Find(name);
    ASSERT_NE(group, nullptr);
    for (const AudioClip* clip : group->clipList) EXPECT_LT(clip->length(), 0.3f);
  }
}
