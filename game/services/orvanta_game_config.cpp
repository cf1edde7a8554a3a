/*
 * Lays a delivered JSON object over the configuration record and counts its usable values, both
 * through the same lenient field reader.
 */
#include "game/services/orvanta_game_config.hpp"

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"

namespace velora {

std::size_t KnownRemoteValueCount(const nlohmann::json& object) {
  if (!object.is_object()) return 0;
  std::size_t known = 0;
  for (const std::string& name : json_record::FieldNames<OrvantaGameConfig>())
    if (object.contains(name)) ++known;
  // Read into a throwaway record to find type errors: {"maxCombo": 50, "swordCount": "many",
  // "other": 1} has two known names and one error, so the count is 1.
  OrvantaGameConfig scratch;
  const std::size_t wrongTyped = json_record::ReadLenient(object, scratch).size();
  // The comparison keeps the unsigned subtraction from wrapping below zero.
  return known > wrongTyped ? known - wrongTyped : 0;
}

void ApplyRemoteValues(OrvantaGameConfig& config, const nlohmann::json& object) {
  if (!object.is_object()) {
    Log::Error("REMOTE CONFIGURATION IS NOT A JSON OBJECT, KEEPING ALL VALUES");
    return;
  }
  for (const auto& error : json_record::ReadLenient(object, config))
    Log::Error("WRONG TYPE OF REMOTE VALUE, KEEPING ITS VALUE: " + std::string(error.what()));
}

}  // namespace velora
