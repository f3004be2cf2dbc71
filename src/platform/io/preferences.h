// Stored preferences: a typed key-value store in one SQLite file.
//
// Sets only change memory; save() writes every change since the last save in one
// transaction. Sets stay cheap however often the app calls them,
// and a crash loses at most the changes since the last save, never half of one: after a kill
// each key holds its last saved value. The store also saves when it is closed.
//
// Reading a key with the other type's getter answers the fallback.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace cb {

class Preferences {
 public:
  // Opens (or creates) the store at this path. A file that cannot be opened or is damaged is
  // moved aside (kept next to it) and the store starts empty; when even that fails, the store
  // works in memory only and save() answers false.
  explicit Preferences(std::string path);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  float getFloat(std::string_view key, float fallback = 0) const;
  void setFloat(std::string_view key, float value);
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes the pending changes; true when they are all durable on disk.
  bool save();

  const std::string& path() const { return path_; }
  // False when the store could not get a file and keeps values in memory only.
  bool isPersistent() const { return db_ != nullptr; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void open();
  bool tryOpen(std::string* error);
  void closeDb();
  void set(std::string_view key, Value v);
  bool saveLocked();

  std::string path_;
  mutable std::mutex lock_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last save
  bool clearAll_ = false;                     // deleteAll() since the last save
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// The app's store: "preferences.sqlite" in the data directory. When the data directory changes
// the store is saved and reopened at the new place, so do not keep the reference across that.
Preferences& preferences();
// Saves and closes the app's store, leaving only its one file; the next preferences() opens it
// again. The app calls it last when it ends.
void closePreferences();

}  // namespace cb
