// The settings record's loader: any file must load without a crash, and a record the loader
// took must write out and read back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/json_record.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/core/settings_save_data.hpp"

using namespace velora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SettingsSaveData loaded;
  try {
    loaded.ApplyDataString(text);
  } catch (const json_record::RecordError&) {
    return 0;  // refused with a reason: what the loader is for
  }
  const std::string written = json_record::ToText(loaded);
  SettingsSaveData reread;
  try {
    reread.ApplyDataString(written);
  } catch (const json_record::RecordError& error) {
    fuzz::Fail(std::string("a written record does not read back: ") + error.what());
  }
  if (json_record::ToText(reread) != written) fuzz::Fail("a written record reads back different");

  // The whole load from the data folder, with its size and nesting checks and its keeping aside.
  const std::string path = loaded.SavePath();
  Storage::WriteTextAtomic(path, text);
  SettingsSaveData fromFile;
  fromFile.SaveData::Load();
  Log::Clear();
  return 0;
}
