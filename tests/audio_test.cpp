/*
 * Pins down the timing and loudness arithmetic of the audio classes with small clips made in code.
 * A source is given a clip, started with Play and then moved by hand with Advance, so every
 * expected position follows from the seconds passed in and not from a real clock. Loudness is read
 * through Gain, which multiplies the source's volume, its mixer group's chain of parents, the
 * distance fade and the listener's volume. Several tests go on using one source or mixer after the
 * first checks, so later expectations depend on the state left by earlier steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"

using namespace velora;

namespace {
// One frame at 60 per second, so the frame counts expected below read as sixtieths of a second.
constexpr float DT = 1.0f / 60.0f;

// Frames of DT until the source's main clip stops (or `limit` frames).
int FramesUntilStopped(AudioSource& source, int limit = 100000) {
  int frames = 0;
  // The limit is what ends the loop for a source that never stops by itself, such as one at pitch
  // 0 or one that loops.
  while (source.isPlaying() && frames < limit) {
    source.Advance(DT);
    ++frames;
  }
  return frames;
}
}  // namespace

TEST(AudioClipTest, LengthComesFromSamplesWhenMadeInCode) {
  const AudioClip recorded("coin", 0.75f);
  EXPECT_EQ(recorded.name(), "coin");
  EXPECT_FLOAT_EQ(recorded.length(), 0.75f);
  EXPECT_FALSE(recorded.hasSamples());

  // 22050 samples at 44100 per second give the 0.5 s expected below. A sine stays within -1..1, so
  // clipping cannot disturb the round trip.
  std::vector<float> samples(22050);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(static_cast<float>(i) * 0.1f);
  const AudioClip generated("beep", samples, 44100);
  EXPECT_FLOAT_EQ(generated.length(), 0.5f);
  EXPECT_EQ(generated.frequency(), 44100);
  EXPECT_EQ(generated.samples().size(), 22050u);
  // Kept as the device's 16-bit PCM: each sample back to within half a step of 1/32767.
  const std::vector<float> back = generated.samples();
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back[i], samples[i], 0.5f / 32767.0f + 1e-7f) << i;
  EXPECT_EQ(generated.pcm().size(), 22050u);
  const AudioClip loud("loud", std::vector<float>{1.5f, -2.0f, 0.0f, 0.5f}, 100);
  // The scale is 32767 on both sides, so -2.0 is held at -1 and gives -32767, not -32768. 0.5
  // gives 16383.5, which rounds to 16384.
  EXPECT_EQ(loud.pcm(), (std::vector<int16_t>{32767, -32767, 0, 16384})) << "beyond -1..1 is clipped";

  // A negative length and a sample rate of zero both end as an empty length, not a negative or
  // infinite one.
  EXPECT_FLOAT_EQ(AudioClip("bad", -2.0f).length(), 0.0f);
  EXPECT_FLOAT_EQ(AudioClip("no rate", std::vector<float>(100, 0.5f), 0).length(), 0.0f);
}

TEST(AudioSourceTest, ANonLoopingClipStopsAtItsEnd) {
  const AudioClip clip("whoosh", 0.5f);
  AudioSource source;
  source.SetClip(&clip);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  source.Advance(0.2f);
  EXPECT_NEAR(source.time(), 0.2f, 1e-6f);
  source.Advance(0.2f);
  EXPECT_TRUE(source.isPlaying());
  source.Advance(0.2f);  // passes the end
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.Advance(0.2f);
  EXPECT_FALSE(source.isPlaying()) << "a stopped clip stays stopped";
  source.Play();
  EXPECT_TRUE(source.isPlaying()) << "and can be played again from the start";
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST(AudioSourceTest, ALoopingClipWraps) {
  const AudioClip clip("engine", 1.0f);
  AudioSource source;
  source.SetClip(&clip);
  source.SetLoop(true);
  source.Play();
  // 0.75 + 0.5 = 1.25 wraps to 0.25. The next step reaches 3.75, three whole laps and 0.75.
  source.Advance(0.75f);
  source.Advance(0.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25f, 1e-5f);
  source.Advance(3.5f);  // several laps in one step
  EXPECT_NEAR(source.time(), 0.75f, 1e-5f);
  source.SetLoop(false);
  source.Advance(0.5f);
  EXPECT_FALSE(source.isPlaying()) << "switching looping off lets the clip end";
}

TEST(AudioSourceTest, PitchChangesHowLongAClipLasts) {
  const AudioClip clip("horn", 1.0f);
  struct Case {
    float pitch;
    int frames;  // at 60 frames per second
  };
  // A clip of one second lasts 60 / |pitch| frames, and a negative pitch takes as long as its
  // positive twin. The check allows one frame either way because adding 1/60 in floats can land
  // just short of the end.
  const Case cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}, {3.0f, 20}, {5.0f, 20} /* clamped to 3 */, {-1.0f, 60}};
  for (const Case& c : cases) {
    AudioSource source;
    source.SetClip(&clip);
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_NEAR(FramesUntilStopped(source), c.frames, 1) << "pitch " << c.pitch;
  }
  AudioSource still;
  still.SetClip(&clip);
  still.SetPitch(0.0f);
  still.Play();
  EXPECT_EQ(FramesUntilStopped(still, 1000), 1000) << "pitch 0 holds the clip";
}

TEST(AudioSourceTest, BackwardsPlayRunsFromTheEnd) {
  const AudioClip clip("rewind", 1.0f);
  AudioSource source;
  source.SetClip(&clip);
  source.SetPitch(-1.0f);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 1.0f);
  source.Advance(0.25f);
  EXPECT_NEAR(source.time(), 0.75f, 1e-6f);
  source.SetLoop(true);
  // Looping is switched on in mid-play: 0.75 - 1.0 = -0.25, which wraps to 0.75.
  source.Advance(1.0f);
  EXPECT_NEAR(source.time(), 0.75f, 1e-5f) << "looping backwards wraps to the end";
}

TEST(AudioSourceTest, OneShotsEndByThemselvesBesideTheMainClip) {
  const AudioClip music("music", 10.0f);
  const AudioClip hit("hit", 0.3f);
  const AudioClip coin("coin", 0.1f);
  AudioSource source;
  source.SetClip(&music);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(&hit);
  source.PlayOneShot(&coin, 0.5f);
  // A null clip takes no voice, so the count below stays at two.
  source.PlayOneShot(nullptr);
  EXPECT_EQ(source.activeOneShots(), 2);
  source.Advance(0.2f);
  EXPECT_EQ(source.activeOneShots(), 1) << "the coin is over";
  source.Advance(0.2f);
  EXPECT_EQ(source.activeOneShots(), 0) << "the hit is over";
  EXPECT_TRUE(source.isPlaying()) << "one-shots leave the main clip alone";
  EXPECT_NEAR(source.time(), 0.4f, 1e-5f);

  AudioSource bare;  // one-shots need no clip of the source's own
  bare.PlayOneShot(&hit);
  EXPECT_FALSE(bare.isPlaying());
  EXPECT_TRUE(bare.IsSounding());
  // The pitch is changed after the hit began and still applies to it. At half speed its 0.3 s last
  // 0.6 s: 0.5 s uses up 0.25, and the further 0.11 s brings it to 0.305, past the end.
  bare.SetPitch(0.5f);
  bare.Advance(0.5f);
  EXPECT_EQ(bare.activeOneShots(), 1) << "pitch slows one-shots too";
  bare.Advance(0.11f);
  EXPECT_EQ(bare.activeOneShots(), 0);
  EXPECT_FALSE(bare.IsSounding());

  for (int i = 0; i < AudioSource::MAX_ONE_SHOTS + 3; ++i) bare.PlayOneShot(&coin);
  EXPECT_EQ(bare.activeOneShots(), AudioSource::MAX_ONE_SHOTS) << "the oldest voices are cut off";
  bare.Stop();
  EXPECT_EQ(bare.activeOneShots(), 0);
}

TEST(AudioSourceTest, PauseHoldsAndStopRewinds) {
  const AudioClip clip("song", 2.0f);
  AudioSource source;
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "nothing plays without a clip";
  source.SetClip(&clip);
  source.Play();
  source.PlayOneShot(&clip);
  source.Advance(0.5f);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // Five seconds would finish both the song and the one-shot, so this shows that a pause freezes
  // the two together.
  source.Advance(5.0f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-6f);
  EXPECT_EQ(source.activeOneShots(), 1);
  source.UnPause();
  source.Advance(0.25f);
  EXPECT_NEAR(source.time(), 0.75f, 1e-6f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);

  source.Play();
  source.Advance(1.0f);
  const AudioClip other("other", 1.0f);
  source.SetClip(&other);
  EXPECT_FALSE(source.isPlaying()) << "a new clip stops the old one";
  // The clip is one second long, so 7 is held at 1 even while the source is stopped.
  source.SetTime(7.0f);
  EXPECT_FLOAT_EQ(source.time(), 1.0f) << "time stays within the clip";
}

TEST(AudioMixerTest, ASwitchedOffGroupSilencesEverythingBelowIt) {
  AudioMixer mixer;
  AudioMixerGroup& sound = mixer.AddGroup("Sound");
  AudioMixerGroup& ui = mixer.AddGroup("UI", &sound);
  AudioMixerGroup& music = mixer.AddGroup("Music");
  EXPECT_EQ(ui.parent(), &sound);
  EXPECT_EQ(sound.parent(), &mixer.master());
  EXPECT_EQ(mixer.FindGroup("Music"), &music);
  EXPECT_EQ(mixer.FindGroup("Voices"), nullptr);

  const AudioClip clip("click", 0.1f);
  AudioSource click;
  click.SetClip(&clip);
  click.SetOutputAudioMixerGroup(&ui);
  click.SetVolume(0.8f);
  const AudioListener listener;
  EXPECT_FLOAT_EQ(click.Gain(listener), 0.8f);

  struct Case {
    const char* off;
    float uiGain;
  };
  // UI hangs below Sound, which hangs below Master, so switching off any of them silences the
  // click. Music is on another branch and leaves it at 0.8.
  const Case cases[] = {{"UI", 0.0f}, {"Sound", 0.0f}, {"Master", 0.0f}, {"Music", 0.8f}};
  for (const Case& c : cases) {
    AudioMixerGroup* group = mixer.FindGroup(c.off);
    ASSERT_NE(group, nullptr);
    group->SetOn(false);
    EXPECT_FLOAT_EQ(click.Gain(listener), c.uiGain) << c.off << " off";
    EXPECT_EQ(ui.IsAudible(), c.uiGain > 0.0f) << c.off << " off";
    // Switched back on so that each case tests one group alone; a group left off would keep the
    // Music case at 0.
    group->SetOn(true);
  }

  sound.SetVolume(0.5f);
  mixer.master().SetVolume(0.5f);
  EXPECT_FLOAT_EQ(ui.EffectiveVolume(), 0.25f) << "volumes multiply on the way up";
  // 0.8 from the source times 0.25 from the groups.
  EXPECT_FLOAT_EQ(click.Gain(listener), 0.2f);
  // Master is already above UI, so accepting this would close the parents into a ring with no top.
  EXPECT_FALSE(mixer.master().SetParent(&ui)) << "a group cannot be routed into itself";
  EXPECT_EQ(mixer.master().parent(), nullptr);
}

TEST(AudioMixerTest, ExposedParametersSetVolumesInDecibels) {
  AudioMixer mixer;
  AudioMixerGroup& sound = mixer.AddGroup("Sound");
  mixer.ExposeVolume("SoundVolume", sound);
  struct Case {
    float decibels;
    float linear;
  };
  // Linear volume is 10^(dB / 20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. Levels above 0 dB
  // amplify, so 6.0206 dB gives 2.
  const Case cases[] = {{0.0f, 1.0f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}, {-20.0f, 0.1f}, {-6.0206f, 0.5f}, {6.0206f, 2.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer.SetFloat("SoundVolume", c.decibels));
    EXPECT_NEAR(sound.volume(), c.linear, 1e-4f) << c.decibels << " dB";
    float back = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("SoundVolume", &back));
    // A level below MIN_DECIBELS reads back as that floor.
    EXPECT_NEAR(back, std::max(c.decibels, AudioMixerGroup::MIN_DECIBELS), 1e-3f);
  }
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0.0f));
  // An unknown name must leave the caller's value untouched as well as return false.
  float unchanged = 42.0f;
  EXPECT_FALSE(mixer.GetFloat("MusicVolume", &unchanged));
  EXPECT_EQ(unchanged, 42.0f);
}

TEST(AudioSourceTest, PositionalSoundsFadeWithDistance) {
  AudioSource source;
  source.SetDistances(2.0f, 50.0f);
  source.SetVolume(1.0f);
  AudioListener listener;
  struct Case {
    float distance;
    float blend;
    float gain;
  };
  // Between the two distances the gain is min / d, so 2 / 20 = 0.1, and from 50 on it stays at 2 /
  // 50 = 0.04. The blend mixes flat and faded gain: 0.5 * 1 + 0.5 * 0.1 = 0.55.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f},     // inside minDistance: full
      {4.0f, 1.0f, 0.5f},     // min / d
      {20.0f, 1.0f, 0.1f},
      {500.0f, 1.0f, 0.04f},  // held from maxDistance on
      {20.0f, 0.0f, 1.0f},    // flat sounds ignore distance
      {20.0f, 0.5f, 0.55f},   // half way between flat and positional
  };
  for (const Case& c : cases) {
    source.SetSpatialBlend(c.blend);
    source.SetPosition(listener.position + Vec3(0, 0, c.distance));
    EXPECT_NEAR(source.Gain(listener), c.gain, 1e-5f) << "distance " << c.distance << " blend " << c.blend;
  }
  EXPECT_TRUE(source.positional());
  listener.volume = 0.5f;
  // Builds on the table's last row, which leaves the source 20 away at blend 0.5: 0.55 * 0.5 =
  // 0.275. Reordering the cases would change this number.
  EXPECT_NEAR(source.Gain(listener), 0.275f, 1e-5f);
  source.SetSpatialBlend(0.0f);
  EXPECT_FALSE(source.positional());
}
