#include "game/services/orvanta_game_config.hpp"

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"

namespace velora {

void ApplyRemoteValues(OrvantaGameConfig& config, const nlohmann::json& object) {
  if (!object.is_object()) {
    Log::Error("REMOTE CONFIGURATION IS NOT A JSON OBJECT, KEEPING ALL VALUES");
    return;
  }
  for (const auto& error : json_record::ReadLenient(object, config))
    Log::Error("WRONG TYPE OF REMOTE VALUE, KEEPING ITS VALUE: " + std::string(error.what()));
}

}  // namespace velora
