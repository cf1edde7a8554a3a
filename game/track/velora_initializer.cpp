/*
 * Turns the JSON texts of the remote configuration into static lists, and after loading prepares
 * the save data and the graphics mode. Each gathering step catches its own parse errors and logs
 * them, so one bad text does not keep the next step from running. The pass before loading has to
 * come first, because the later one shuffles the rhythm lists it filled. It should run once per
 * process: content sets, tutorial levels and coin amounts are appended to, not replaced.
 */
#include "game/track/velora_initializer.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/core/json_helper.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/content_set_struct.hpp"
#include "game/track/remote_level.hpp"
#include "game/track/resource_manager.hpp"

namespace velora {
namespace {

// Throws instead of handing out null, so a lookup without a registry lands in the catch block of
// the gathering step that asked for it.
const ResourceManager& Registry() {
  if (!The::resources) throw std::runtime_error("no resource registry in the scene");
  return *The::resources;
}

// The remote form of the random currency amounts: a plain object, not an "Items" list.
struct RandomCurrencyAmounts {
  std::vector<int> currencyAmount;
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    // The same constant is tested in GatherRandomCurrency, so the check and the read use one key.
    visit(VeloraInitializer::CURRENCY, self.currencyAmount);
  }
};

}  // namespace

void VeloraInitializer::InitializeGameBeforeLoading() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  GatherAllContentSets();
  GatherAllTutorialLevels();
  trackRhythms = GatherRhythms(config.trackRhythmList);
  bonusTrackRhythms = GatherRhythms(config.trackBonusRhythmList);
  GatherTrackLengthRhythm();
}

void VeloraInitializer::GatherAllContentSets() {
  const std::string& text = Orvanta::gameConfig().contentSetList;
  if (text.empty()) {
    Log::Error("CONTENT SET LIST FROM REMOTE IS EMPTY");
  } else {
    try {
      const std::optional<std::vector<ContentSetStruct>> entries = JsonHelper::FromJson<ContentSetStruct>(text);
      if (!entries) {
        Log::Error("ERROR PARSING CONTENT SET LIST FROM REMOTE");
      } else {
        for (const ContentSetStruct& entry : *entries) {
          std::vector<TrackPieceContent*> contents;
          // A name the registry does not know is dropped without a log line and the rest of the
          // set is kept: three names with one unknown give a set of two. A name listed twice goes
          // in twice.
          for (const std::string& name : entry.contents)
            if (TrackPieceContent* content = Registry().FindContent(name)) contents.push_back(content);
          // A set with no content left is skipped, so each stored set has at least one.
          if (contents.empty()) continue;
          ContentSet set;
          set.Initialize(entry.startLevel, entry.useInRandomizedList, std::move(contents));
          contentSets.push_back(std::move(set));
        }
      }
    } catch (const std::exception&) {
      // Sets appended before the exception stay in the list.
      Log::Error("ERROR PARSING CONTENT SET LIST FROM REMOTE");
    }
  }
  // Runs whatever became of the content sets, since it reads a text of its own.
  GatherRandomCurrency();
}

void VeloraInitializer::GatherRandomCurrency() {
  const std::string& text = Orvanta::gameConfig().randomCurrencyAmountJson;
  if (text.empty()) return;
  // Read whole before anything is appended, so a bad text leaves the list empty rather than
  // half filled.
  try {
    const json_record::Json object = json_record::ParseObject(text);
    // Thrown into the catch below, so a missing key logs the same line as an unreadable text.
    if (object.find(CURRENCY) == object.end()) throw json_record::RecordError("has no currency amounts");
    RandomCurrencyAmounts amounts;
    json_record::ReadStrict(object, amounts);
    randomCurrency.insert(randomCurrency.end(), amounts.currencyAmount.begin(), amounts.currencyAmount.end());
  } catch (const std::exception&) {
    Log::Error("ERROR PARSING RANDOM CURRENCY AMOUNT FROM REMOTE");
  }
}

void VeloraInitializer::GatherAllTutorialLevels() {
  const std::string& text = Orvanta::gameConfig().tutorialList;
  if (text.empty()) {
    Log::Error("TUTORIAL LEVEL LIST FROM REMOTE IS EMPTY");
    return;
  }
  try {
    // Failure shows in two ways, an empty optional or an exception, and both end in the same log
    // line.
    const std::optional<std::vector<RemoteLevel>> remoteLevels = JsonHelper::FromJson<RemoteLevel>(text);
    if (!remoteLevels) {
      Log::Error("ERROR PARSING TUTORIAL LEVEL LIST FROM REMOTE");
      return;
    }
    for (const RemoteLevel& remote : *remoteLevels) {
      Level level;
      for (const RemoteLevel::RemoteTrackPiece& remotePiece : remote.trackPieces) {
        Level::ManualTrackPiece piece;
        piece.shape = remotePiece.shape;
        piece.enableRoof = remotePiece.enableRoof;
        if (!remotePiece.contentKey.empty()) {
          // Finish pieces are looked up among the finish line contents, all other shapes among the
          // general ones. The result is stored without a check here, while ReadTutorialLevels
          // rejects an unknown name.
          piece.content = remotePiece.shape == TrackPiece::TrackShapeType::Finish
                              ? Registry().FindFinishLineContent(remotePiece.contentKey)
                              : Registry().FindContent(remotePiece.contentKey);
        }
        level.trackPieces.push_back(piece);
      }
      // A level needs two pieces or more; a shorter one is left out without a log line.
      if (level.trackPieces.size() > 1) tutorialLevels.push_back(std::move(level));
    }
  } catch (const std::exception&) {
    Log::Error("ERROR PARSING TUTORIAL LEVEL LIST FROM REMOTE");
  }
}

// Serves both rhythm lists. The caller assigns the result, so a failure here also empties whatever
// list was there before.
std::vector<std::string> VeloraInitializer::GatherRhythms(const std::string& listJSONString) {
  std::vector<std::string> rhythms;
  if (listJSONString.empty()) {
    Log::Error("RHYTHM LIST FROM REMOTE IS EMPTY");
    return rhythms;
  }
  try {
    const std::optional<std::vector<std::string>> items = JsonHelper::FromJson<std::string>(listJSONString);
    if (!items) {
      Log::Error("ERROR PARSING RHYTHM LIST FROM REMOTE");
      return rhythms;
    }
    // Empty strings are dropped: "a", "", "b" gives two rhythms.
    for (const std::string& rhythm : *items)
      if (!rhythm.empty()) rhythms.push_back(rhythm);
  } catch (const std::exception&) {
    Log::Error("ERROR PARSING RHYTHM LIST FROM REMOTE");
  }
  return rhythms;
}

void VeloraInitializer::GatherTrackLengthRhythm() {
  const std::string& text = Orvanta::gameConfig().trackLengthRhythm;
  if (text.empty()) {
    Log::Error("LENGTH RHYTHM LIST FROM REMOTE IS EMPTY");
    return;
  }
  try {
    std::optional<std::vector<int>> lengths = JsonHelper::FromJson<int>(text);
    if (!lengths) {
      Log::Error("ERROR PARSING LENGTH RHYTHM LIST FROM REMOTE");
      return;
    }
    // Assigned only after a full parse, so a failure above leaves the earlier list as it was.
    trackLengthRhythm = std::move(*lengths);
  } catch (const std::exception&) {
    Log::Error("ERROR PARSING LENGTH RHYTHM LIST FROM REMOTE");
  }
}

std::vector<std::string> VeloraInitializer::Shuffled(const std::vector<std::string>& list) {
  std::vector<std::pair<float, size_t>> keys;
  keys.reserve(list.size());
  // One draw per element, even for a list of one. Changing the number of draws would change what
  // later users of the global generator get.
  for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(Random::Global().Value01(), i);
  // Only the key is compared, so equal keys keep their list order. If A, B, C draw 0.7, 0.2, 0.5,
  // the result is B, C, A.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::pair<float, size_t>& a, const std::pair<float, size_t>& b) { return a.first < b.first; });
  std::vector<std::string> shuffled;
  shuffled.reserve(list.size());
  for (const auto& key : keys) shuffled.push_back(list[key.second]);
  return shuffled;
}

void VeloraInitializer::InitializeGameAfterLoading() {
  // Has to come first: the tests below ask whether the loaded bags are empty.
  Var::gameSaveData().Load();
  // Loading may replace the record: each step below takes the current one afresh.
  if (Var::gameSaveData().trackRhythmShuffleBag.empty())
    Var::gameSaveData().trackRhythmShuffleBag = Shuffled(trackRhythms);
  // As with the track bag, only an empty one is refilled, so rhythms left over from an earlier run
  // keep their order.
  if (Var::gameSaveData().bonusRhythmShuffleBag.empty())
    Var::gameSaveData().bonusRhythmShuffleBag = Shuffled(bonusTrackRhythms);
  Var::CheckNextDayRewards();
  // Saved after the refills, so that the new bags are in the written record.
  Var::gameSaveData().Save();
  // Level 25 still turns the mode on, 26 does not. Without a level only the forced option counts.
  // The flag is never set back to false here.
  if (forceLowGraphics || (platformApiLevel && *platformApiLevel <= LOW_GRAPHICS_MAX_API_LEVEL)) badDevice = true;
  // Set last, once the bags, the save and the graphics mode are settled.
  initialized = true;
}

}  // namespace velora
