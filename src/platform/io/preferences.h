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
  // Opens (or creates) the store at this path. A damaged file (not a database, corrupt, or a
  // table of another layout) is moved aside (kept next to it) and the store starts empty. A file
  // that is only unavailable (held by another process past the busy timeout, a full disk) is
  // kept: the store runs from memory with what it could read, and save() answers false until a
  // write succeeds, which then writes every pending change.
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
  // save(), and when that fails, the pending changes into the pending file beside the store;
  // false when they are in neither. Closing the store does this.
  bool saveOrSetAside();
  // The pending file of the store at this path.
  static std::string pendingPathFor(const std::string& path) { return path + ".pending"; }

  const std::string& path() const { return path_; }
  // False while the store has no file open and keeps values in memory only.
  bool isPersistent() const { return db_ != nullptr; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void open();
  void openFile();
  // SQLite result codes (extended); SQLITE_OK when the store is open and read.
  int connect(std::string* error);
  int load(std::string* error);
  bool reconnect(std::string* error);
  // The values of a file that cannot be opened for writing, read as they are on disk.
  void readWithoutWriting();
  static bool isDamage(int code);
  void closeDb();
  void set(std::string_view key, Value v);
  bool saveLocked();
  bool saveOrSetAsideLocked();
  // Takes in the changes a run before this one could not write.
  void takeInPending();
  bool writePending(std::string* error) const;

  std::string path_;
  mutable std::mutex lock_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last save
  bool clearAll_ = false;                     // deleteAll() since the last save
  bool warned_ = false;                       // one log line per run of failed saves
  bool read_ = false;                         // the file's values have been read in
  // Keys a run before this one set knowing the stored value, taken in from its pending file:
  // they win over the file even when this run could not read it yet.
  std::set<std::string, std::less<>> known_;
  bool pendingFile_ = false;  // a pending file waits for its changes to be saved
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
