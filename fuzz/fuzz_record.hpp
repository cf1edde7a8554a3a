#pragma once
// The one check both saved records' fuzz targets make: any file must load without a crash,
// and a record the loader took must write out and read back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"
#include "fuzz/fuzz_support.hpp"

namespace velora::fuzz {

template <class Record>
int FuzzRecordLoader(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Record loaded;
  try {
    loaded.ApplyDataString(text);
  } catch (const json_record::RecordError&) {
    return 0;  // refused with a reason: what the loader is for
  }
  const std::string written = json_record::ToText(loaded);
  Record reread;
  try {
    reread.ApplyDataString(written);
  } catch (const json_record::RecordError& error) {
    Fail(std::string("a written record does not read back: ") + error.what());
  }
  if (json_record::ToText(reread) != written) Fail("a written record reads back different");

  // The whole load from the data folder, with its size and nesting checks and its keeping aside.
  Storage::WriteTextAtomic(loaded.SavePath(), text);
  Record fromFile;
  fromFile.SaveData::Load();
  Log::Clear();
  return 0;
}

}  // namespace velora::fuzz
