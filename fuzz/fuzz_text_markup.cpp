// The plural and ordinal markup of display texts and their "{i}" placeholders: any text, with
// any numbers, gives a text back and never throws or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "game/util/localization_manager.hpp"
#include "game/util/text_placeholders.hpp"

using namespace velora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes make the number the markup decides by, and the number of variables.
  const int number = static_cast<int8_t>(data[0]) * 37;
  const size_t variableCount = data[1] % 4;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::vector<std::string> vars;
  for (size_t i = 0; i < variableCount; ++i) vars.push_back(std::to_string(number + static_cast<int>(i)));
  TextPlaceholders::Fill(text, vars);
  LocalizationManager::ParseString(text, vars);
  LocalizationManager::ParsePluralization(text, vars);
  LocalizationManager::NumberSuffix(text, number);
  Log::Clear();
  return 0;
}
