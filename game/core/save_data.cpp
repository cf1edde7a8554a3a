#include "game/core/save_data.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

std::string SaveData::SavePath() const { return Storage::DataPath(FileName()); }

bool SaveData::WriteText(const std::string& text) const {
  const std::string path = SavePath();
  // Many saves change nothing (a load saves twice on its way); a file that already holds
  // exactly this text is left alone, which spares the storage a flush.
  const auto current = Storage::ReadText(path);
  if (current && *current == text) return true;
  return Storage::WriteTextAtomic(path, text);
}

void SaveData::Load() {
  const std::string path = SavePath();
  if (!Storage::Exists(path)) return;
  std::string reason;
  try {
    const auto text = Storage::ReadText(path);
    if (!text) throw json_record::RecordError("could not be read");
    ApplyDataString(*text);
    return;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  Log::Error("The save file in " + path + " was invalid!");
  const std::string kept = path + ".bad";
  if (Storage::Copy(path, kept))
    Log::Warning(path + ": " + reason + "; the file is kept as " + kept);
  else
    Log::Error(path + ": " + reason + "; the file could not be kept as " + kept);
  Reset();
}

}  // namespace velora
