#pragma once
// The persistent key-value store of the platform: int, float and text values under text keys,
// kept in one SQLite file. Changes live in memory (gets see them at once) until Save, which
// writes all of them in one transaction, so a crash leaves either the previous save or the new
// one on disk. A damaged file is moved aside (never deleted) and the store starts empty; when
// the file cannot be written at all the store keeps working in memory only.
//
// A store that was never opened is a pure in-memory store: Save has nothing to write and
// succeeds. Everything runs on the main thread; nothing here is locked.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class StoredSettings {
 public:
  enum class Type { Int, Float, Text };

  enum class OpenResult {
    Opened,                // an existing file was read
    Created,               // there was no file (first run): a new one was made
    RecoveredFromCorrupt,  // the file was damaged: it was moved aside, or its unreadable entries
                           // were dropped after a copy was kept aside; the error is logged
    ReadOnly,              // the file was read but cannot be written now (a read-only folder, a full
                           // disk): changes stay in memory and each Save tries the file again
    Failed,                // no file can be used (a directory in its place, a file that cannot be read):
                           // memory only; a missing file is made by a later Save if it can be
  };

  struct Entry {
    std::string key;
    Type type;
    std::string value;  // ints in decimal, floats with 9 significant digits (they read back exact)
  };

  StoredSettings();
  ~StoredSettings();  // closes, which saves pending changes
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  // Closes any file open before, then reads `dbPath`. What was in memory before is dropped.
  OpenResult Open(const std::string& dbPath);
  // Saves pending changes, closes the file and empties the store. Returns false when the
  // changes could not be written (they are lost; the error is logged).
  bool Close();

  bool HasKey(const std::string& key) const;
  // A key stored with another type yields the default, as an absent key does.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, std::string def = "") const;

  // A set replaces both the value and the type stored under the key.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every pending change in one transaction. On failure logs (once until a save works
  // again), returns false and keeps the changes pending for the next Save. After an Open that
  // could not write, each Save tries the file again.
  bool Save();

  // Every key, sorted by its bytes.
  std::vector<Entry> List() const;
  static const char* TypeName(Type type);  // "int", "float", "text"

  // True while a file backs the store (an Open that did not fail).
  bool IsPersistent() const;
  bool HasPendingChanges() const;
  const std::string& Path() const;  // the path given to the last Open

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
