#pragma once
// The common part of the two saved records: where the file lives and the base load, which
// reads the file, hands the text to the record, and resets a record whose file cannot be
// read. An unreadable file is first kept beside the original as "<name>.bad", so a reset
// never silently throws away what the player had.
#include <string>

namespace velora {

class SaveData {
 public:
  virtual ~SaveData() = default;

  // Full path of the record's file in the data folder. Taken at each use, so a data folder
  // chosen after the record was created is honoured.
  std::string SavePath() const;
  virtual const char* FileName() const = 0;

  // Writes the whole record, replacing the file atomically. False (logged) when the file
  // could not be written; the record in memory and the old file stay as they were.
  virtual bool Save() = 0;
  // No file: the record stays as it is. Unreadable file: logged, kept as .bad, Reset().
  virtual void Load();
  // Replaces the record by a fresh default one and saves it.
  virtual void Reset() = 0;
  // Makes the record the one the text describes; keys the text lacks take the defaults of
  // a fresh record. Throws (json_record::RecordError) when the text is not a valid record.
  virtual void ApplyDataString(const std::string& dataString) = 0;

 protected:
  SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData& operator=(const SaveData&) = default;

  // Replaces the file atomically with `text`, unless it already holds exactly that text.
  bool WriteText(const std::string& text) const;
};

}  // namespace velora
