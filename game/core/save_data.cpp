#include "game/core/save_data.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

// The deepest nesting of arrays and objects in a JSON text, counted without parsing it (the
// brackets inside strings do not count), so a pathological text is refused cheaply.
int NestingDepth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

}  // namespace

std::string SaveData::SavePath() const { return Storage::DataPath(FileName()); }

bool SaveData::WriteText(const std::string& text) const {
  if (!writesToFile_) return false;
  const std::string path = SavePath();
  // Many saves change nothing (a load saves twice on its way); a file that already holds
  // exactly this text is left alone, which spares the storage a flush.
  const auto current = Storage::ReadText(path);
  if (current && *current == text) return true;
  return Storage::WriteTextAtomic(path, text);
}

void SaveData::RequireSomeKnownKey(const std::string& text, const std::vector<std::string>& knownKeys) {
  const json_record::Json parsed = json_record::ParseObject(text);
  for (const std::string& key : knownKeys)
    if (parsed.contains(key)) return;
  throw json_record::RecordError("holds none of the record's keys");
}

void SaveData::Load() {
  writesToFile_ = true;
  const std::string path = SavePath();
  const std::string leftover = path + ".tmp";
  if (Storage::Exists(leftover) && Storage::Remove(leftover))
    Log::Info("removed " + leftover + ", left by a save that was cut short");

  switch (Storage::KindOf(path)) {
    case Storage::EntryKind::Missing:
      return;
    case Storage::EntryKind::Other:
      Log::Error(path + " is not a file (a folder or other entry stands in its place); this session plays on "
                 "in memory and saves nothing there");
      writesToFile_ = false;
      return;
    case Storage::EntryKind::File:
      break;
  }

  const auto size = Storage::FileSize(path);
  if (size && *size > MAX_FILE_BYTES) {
    SetAsideUnusable(path, "holds " + std::to_string(*size) + " bytes, more than a record ever holds (" +
                               std::to_string(MAX_FILE_BYTES) + ")",
                     true, SetAside::Move);
    return;
  }
  std::string readError;
  const auto text = Storage::ReadText(path, readError);
  if (!text) {
    SetAsideUnusable(path, "could not be read (" + readError + ")", false, SetAside::Copy);
    return;
  }
  if (NestingDepth(*text) > MAX_NESTING) {
    SetAsideUnusable(path, "nests deeper than " + std::to_string(MAX_NESTING) + " levels", true, SetAside::Copy);
    return;
  }
  try {
    ApplyDataString(*text);
  } catch (const std::exception& error) {
    SetAsideUnusable(path, error.what(), true, SetAside::Copy);
  }
}

void SaveData::SetAsideUnusable(const std::string& path, const std::string& reason, bool couldRead, SetAside how) {
  if (couldRead)
    Log::Error("The save file in " + path + " was invalid!");
  else
    Log::Error("The save file in " + path + " could not be read!");
  const std::string kept = path + ".bad";
  // A huge file is moved rather than read into memory to be copied.
  const bool keptAside = how == SetAside::Move ? Storage::Rename(path, kept) : Storage::Copy(path, kept);
  if (keptAside) {
    Log::Warning(path + ": " + reason + "; the file is kept as " + kept);
    Reset();
    return;
  }
  Log::Error(path + ": " + reason + "; it could not be kept as " + kept +
             ", so it is left as it is and this session plays on a fresh record in memory, saving nothing over it");
  ResetInMemory();
  writesToFile_ = false;
}

}  // namespace velora
