// The voice budget of the sound output: when more sounds want a voice than there are, the
// lower priority yields first, then the quieter at the listener, then the older play; a sound
// that yielded keeps its time and comes back where it has got to when a voice frees up. Read
// from what the backend is handed each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"

using namespace velora;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Keeps the voices of the last frame.
class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(std::vector<AudioVoice>& last) : last_(last) {}
  bool silent() const override { return false; }
  void Submit(const AudioVoice* voices, int count) override { last_.assign(voices, voices + count); }

 private:
  std::vector<AudioVoice>& last_;
};

class VoiceBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(voices_)); }
  void TearDown() override {
    sources_.clear();
    AudioSystem::Get().SetBackend(nullptr);
  }
  // A flat sound of a long clip of its own (the clip tells its voice), started now.
  AudioSource& Play(float volume, int priority) {
    clips_.push_back(std::make_unique<AudioClip>("sound " + std::to_string(clips_.size()), 20.0f));
    sources_.push_back(std::make_unique<AudioSource>());
    AudioSource& source = *sources_.back();
    source.SetClip(clips_.back().get());
    source.SetVolume(volume);
    source.SetPriority(priority);
    source.Play();
    return source;
  }
  // The voice the backend was handed for `source` in the last frame, if any.
  const AudioVoice* VoiceOf(const AudioSource& source) const {
    for (const AudioVoice& v : voices_)
      if (v.clip == source.clip()) return &v;
    return nullptr;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) AudioSystem::Get().Update(DT);
  }

  std::vector<AudioVoice> voices_;
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::vector<std::unique_ptr<AudioSource>> sources_;
};

TEST_F(VoiceBudgetTest, TheLowerPriorityYieldsFirstThenTheQuieterThenTheOlderPlay) {
  constexpr int MUSIC = 0;
  constexpr int EFFECT = AudioSource::DEFAULT_PRIORITY;
  struct Group {
    int count;
    float volume;
    int priority;
    int heard;  // how many keep a voice: the newest of the group
  };
  struct Case {
    const char* name;
    std::vector<Group> groups;  // started in this order
  };
  const Case cases[] = {
      {"as many as there are voices", {{32, 1.0f, EFFECT, 32}}},
      {"eight too many, all alike: the eight oldest yield", {{40, 1.0f, EFFECT, 32}}},
      {"the quiet yield before the loud started after them", {{20, 0.3f, EFFECT, 12}, {20, 1.0f, EFFECT, 20}}},
      {"the quiet yield before the loud started before them", {{20, 1.0f, EFFECT, 20}, {20, 0.3f, EFFECT, 12}}},
      {"the music keeps its voice, however quiet, among forty louder", {{1, 0.05f, MUSIC, 1}, {40, 1.0f, EFFECT, 31}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sources_.clear();
    clips_.clear();
    std::vector<std::vector<AudioSource*>> started;
    for (const Group& g : c.groups) {
      started.emplace_back();
      for (int i = 0; i < g.count; ++i) started.back().push_back(&Play(g.volume, g.priority));
    }
    Frames(1);
    int wanted = 0;
    for (const Group& g : c.groups) wanted += g.count;
    EXPECT_EQ(static_cast<int>(voices_.size()), std::min(wanted, AudioSystem::MAX_VOICES));
    EXPECT_EQ(AudioSystem::Get().yieldedLastUpdate(), std::max(0, wanted - AudioSystem::MAX_VOICES));
    for (size_t g = 0; g < c.groups.size(); ++g) {
      const std::vector<AudioSource*>& sounds = started[g];
      const size_t yielded = sounds.size() - static_cast<size_t>(c.groups[g].heard);
      for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_EQ(VoiceOf(*sounds[i]) != nullptr, i >= yielded) << "group " << g << ", sound " << i;
    }
  }
}

TEST_F(VoiceBudgetTest, AYieldedSoundComesBackWhereItsTimeHasGotNotFromItsStart) {
  AudioSource& quiet = Play(0.2f, AudioSource::DEFAULT_PRIORITY);
  Frames(30);
  const AudioVoice* before = VoiceOf(quiet);
  ASSERT_NE(before, nullptr);
  const uint64_t play = before->play;
  EXPECT_NEAR(before->offset, 0.5f, 1e-3f);

  std::vector<AudioSource*> loud;
  for (int i = 0; i < AudioSystem::MAX_VOICES; ++i) loud.push_back(&Play(1.0f, AudioSource::DEFAULT_PRIORITY));
  Frames(60);
  EXPECT_EQ(VoiceOf(quiet), nullptr) << "it yields to thirty-two louder sounds";
  EXPECT_EQ(AudioSystem::Get().yieldedLastUpdate(), 1);
  EXPECT_TRUE(quiet.isPlaying()) << "and plays on unheard";

  loud.front()->Stop();
  Frames(1);
  const AudioVoice* back = VoiceOf(quiet);
  ASSERT_NE(back, nullptr) << "a freed voice takes it back";
  EXPECT_EQ(back->play, play) << "the same play, not a new start";
  EXPECT_NEAR(back->offset, 61 * DT + 0.5f, 1e-3f) << "where its time has got to";
  EXPECT_NEAR(back->offset, quiet.time(), 1e-5f);
}

}  // namespace
