// The progress record's loader (see fuzz_record.hpp for what is checked).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_record.hpp"
#include "game/core/game_save_data.hpp"

using namespace velora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::FuzzRecordLoader<GameSaveData>(data, size);
}
