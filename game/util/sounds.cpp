/*
 * Both functions expand VELORA_SOUND_GROUPS, so a group added to that list can be found by name
 * and is counted without a change here.
 */
#include "game/util/sounds.hpp"

namespace velora {

const AudioGroup* Sounds::Find(std::string_view name) const {
#define VELORA_SOUND_FIND(field) \
  if (name == #field) return field;
  VELORA_SOUND_GROUPS(VELORA_SOUND_FIND)
#undef VELORA_SOUND_FIND
  return nullptr;
}

const char* const* Sounds::Names(int& count) {
#define VELORA_SOUND_NAME(field) #field,
  static const char* const names[] = {VELORA_SOUND_GROUPS(VELORA_SOUND_NAME)};
#undef VELORA_SOUND_NAME
  count = static_cast<int>(sizeof(names) / sizeof(names[0]));
  return names;
}

}  // namespace velora
