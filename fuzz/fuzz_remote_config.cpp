// The remote configuration and the five lists start-up reads from it. The first byte picks
// what the rest is: the whole configuration object, or the text of one list field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_game_config.hpp"
#include "game/services/remote_config_source.hpp"

using namespace velora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  OrvantaGameConfig& config = Orvanta::gameConfig();
  // Back to the defaults, so nothing an earlier input set survives. Cases 1 to 6 then change a
  // single field and leave the rest at their defaults.
  config = OrvantaGameConfig();
  // Byte 7 wraps round to the whole object, and byte 8 to the content set list.
  switch (data[0] % 7) {
    case 0: {
      const std::string source = Storage::DataPath("remote.json");
      Storage::WriteTextAtomic(source, text);
      const RemoteConfigSource::Delivery delivery =
          RemoteConfigSource(source, "", 100, &KnownRemoteValueCount).Fetch();
      // Whatever the file held, even text that is no JSON, the delivery must be an object before
      // ApplyRemoteValues gets it.
      if (!delivery.values.is_object()) fuzz::Fail("a delivery that is not an object");
      ApplyRemoteValues(config, delivery.values);
      break;
    }
    case 1: config.contentSetList = text; break;
    case 2: config.tutorialList = text; break;
    case 3: config.trackRhythmList = text; break;
    case 4: config.trackBonusRhythmList = text; break;
    case 5: config.trackLengthRhythm = text; break;
    case 6: config.randomCurrencyAmountJson = text; break;
  }
  // These containers are static and outlive the call; emptied first, they hold what this input's
  // configuration yields and a failure can be repeated from that input alone.
  VeloraInitializer::contentSets.clear();
  VeloraInitializer::tutorialLevels.clear();
  VeloraInitializer::randomCurrency.clear();
  VeloraInitializer::trackLengthRhythm.clear();
  VeloraInitializer::GatherAllContentSets();  // also reads the random currency amounts
  VeloraInitializer::GatherAllTutorialLevels();
  // Both rhythm lists go through the same splitter, whose result must hold no empty entry.
  for (const std::string& list : {config.trackRhythmList, config.trackBonusRhythmList})
    for (const std::string& rhythm : VeloraInitializer::GatherRhythms(list))
      if (rhythm.empty()) fuzz::Fail("an empty rhythm was kept");
  VeloraInitializer::GatherTrackLengthRhythm();
  Log::Clear();
  return 0;
}
