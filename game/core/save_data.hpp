#pragma once
// The common part of the two saved records: where the file lives and the base load, which
// reads the file, hands the text to the record, and resets a record whose file cannot be
// used. Whatever the file held is never thrown away: a file the game cannot use is first
// kept beside the original as "<name>.bad"; where even that is impossible (or where the
// path is not a file at all) the file is left alone and the session plays on a record in
// memory that is never written over it.
#include <cstddef>
#include <string>
#include <vector>

namespace velora {

class SaveData {
 public:
  // A real record file is under 30 KB; anything far larger is not one of ours, and parsing it
  // would cost a phone seconds and gigabytes before it was refused.
  static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
  // Records nest two levels deep; a text nested deeper than this is refused before parsing.
  static constexpr int MAX_NESTING = 16;

  virtual ~SaveData() = default;

  // Full path of the record's file in the data folder. Taken at each use, so a data folder
  // chosen after the record was created is honoured.
  std::string SavePath() const;
  virtual const char* FileName() const = 0;

  // Writes the whole record, replacing the file atomically. False (logged) when the file
  // could not be written; the record in memory and the old file stay as they were. Always
  // false, silently, while the record is kept in memory only (see Load).
  virtual bool Save() = 0;
  // No file: the record stays as it is. A leftover "<name>.tmp" of a write cut short is
  // removed. A file the game cannot use (unreadable, too large, nested too deep, not a valid
  // record, a record of none of our keys): logged, kept as .bad, Reset(). Where it cannot be
  // kept as .bad, or the path is a folder: logged once, the record is reset in memory only
  // and later saves leave the file alone for the rest of the session.
  virtual void Load();
  // Replaces the record by a fresh default one and saves it.
  virtual void Reset() = 0;
  // Makes the record the one the text describes; keys the text lacks take the defaults of
  // a fresh record, and values outside what the game can use are clamped (one warning line
  // each). Throws (json_record::RecordError) when the text is not a valid record.
  virtual void ApplyDataString(const std::string& dataString) = 0;

  // False once a load left the file alone because it could not be kept aside.
  bool writesToFile() const { return writesToFile_; }

 protected:
  SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData& operator=(const SaveData&) = default;

  // Replaces the file atomically with `text`, unless it already holds exactly that text.
  bool WriteText(const std::string& text) const;
  // The record made fresh in memory, not saved (Reset without its save).
  virtual void ResetInMemory() = 0;

  // Called by ApplyDataString implementations on the parsed text, before the fields are read:
  // throws when the text is not an object or holds none of `knownKeys`.
  static void RequireSomeKnownKey(const std::string& text, const std::vector<std::string>& knownKeys);

 private:
  // Where Load found the file it could not use, what it does with it: keep it as .bad and
  // reset, or, where that fails, leave it and keep the record in memory.
  enum class SetAside { Copy, Move };
  void SetAsideUnusable(const std::string& path, const std::string& reason, bool couldRead, SetAside how);

  bool writesToFile_ = true;
};

}  // namespace velora
