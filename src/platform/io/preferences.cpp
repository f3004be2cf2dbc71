#include "platform/io/preferences.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace cb {
namespace {

constexpr const char* kFileName = "preferences.sqlite";
// The sidecar files SQLite may keep next to the database; they travel with it when it is
// moved aside.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Keeps a damaged store for inspection under a name nothing else uses; answers that name, or
// "" when the file was not there to move.
std::string moveAside(const std::string& path) {
  if (!fileExists(path)) return {};
  std::string aside = path + ".broken-" + timestamp();
  for (int n = 2; fileExists(aside); ++n)
    aside = path + ".broken-" + timestamp() + "-" + std::to_string(n);
  std::string err;
  if (!moveFile(path, aside, &err)) return {};
  for (const char* s : kSidecars) {
    const std::string side = path + s;
    if (fileExists(side)) moveFile(side, aside + s);
  }
  return aside;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  open();
}

Preferences::~Preferences() {
  std::lock_guard guard(lock_);
  saveLocked();
  closeDb();
}

void Preferences::open() {
  std::lock_guard guard(lock_);
  std::string error;
  if (tryOpen(&error)) return;
  closeDb();
  values_.clear();
  const std::string aside = moveAside(path_);
  std::string again;
  const bool reopened = tryOpen(&again);
  if (!reopened) closeDb();
  std::string line = "Preferences: cannot open " + path_ + " (" + error + ")";
  if (!aside.empty()) line += "; kept it as " + aside;
  line += reopened ? "; starting empty" : "; keeping preferences in memory only (" + again + ")";
  logError(line);
}

bool Preferences::tryOpen(std::string* error) {
  if (const std::string dir = parentOf(path_); !dir.empty() && !createDirectories(dir, error))
    return false;
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    if (error) *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL commits with one sync of the log, and synchronous=FULL makes each commit durable
  // when it returns (in WAL mode NORMAL would only be durable at the next checkpoint).
  if (!exec(db_, "PRAGMA journal_mode=WAL", error) ||
      !exec(db_, "PRAGMA synchronous=FULL", error) ||
      !exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", error))
    return false;

  // A damaged file can still answer simple queries; check it before trusting it.
  {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
      if (error) *error = sqlite3_errmsg(db_);
      return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(check, sqlite3_finalize);
    const int rc = sqlite3_step(check);
    const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    if (!text || std::string_view(reinterpret_cast<const char*>(text)) != "ok") {
      if (error) *error = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db_);
      return false;
    }
  }

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(all, sqlite3_finalize);
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = sqlite3_column_text(all, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k),
                    static_cast<size_t>(sqlite3_column_bytes(all, 0)));
    switch (sqlite3_column_type(all, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int32_t>(sqlite3_column_int(all, 1));
        break;
      case SQLITE_FLOAT:
        values_[key] = static_cast<float>(sqlite3_column_double(all, 1));
        break;
      case SQLITE_TEXT: {
        const auto* t = sqlite3_column_text(all, 1);
        values_[key] = std::string(reinterpret_cast<const char*>(t),
                                   static_cast<size_t>(sqlite3_column_bytes(all, 1)));
        break;
      }
      default:
        break;  // nothing we wrote; ignore
    }
  }
  if (rc != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                         &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) !=
          SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void Preferences::closeDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Preferences::getInt(std::string_view key, int fallback) const {
  std::lock_guard guard(lock_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
  std::lock_guard guard(lock_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
  std::lock_guard guard(lock_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void Preferences::set(std::string_view key, Value v) {
  std::lock_guard guard(lock_);
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void Preferences::setInt(std::string_view key, int value) {
  set(key, static_cast<int32_t>(value));
}
void Preferences::setFloat(std::string_view key, float value) {
  set(key, value);
}
void Preferences::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) const {
  std::lock_guard guard(lock_);
  return values_.find(key) != values_.end();
}

void Preferences::deleteKey(std::string_view key) {
  std::lock_guard guard(lock_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void Preferences::deleteAll() {
  std::lock_guard guard(lock_);
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool Preferences::save() {
  std::lock_guard guard(lock_);
  return saveLocked();
}

bool Preferences::saveLocked() {
  if (dirty_.empty() && !clearAll_) return true;
  if (!db_) return false;
  std::string error;
  bool ok = exec(db_, "BEGIN IMMEDIATE", &error);
  if (ok && clearAll_) ok = exec(db_, "DELETE FROM prefs", &error);
  for (auto k = dirty_.begin(); ok && k != dirty_.end(); ++k) {
    auto it = values_.find(*k);
    sqlite3_stmt* st = it == values_.end() ? erase_ : upsert_;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
    if (it != values_.end()) {
      if (const auto* i = std::get_if<int32_t>(&it->second))
        sqlite3_bind_int(st, 2, *i);
      else if (const auto* f = std::get_if<float>(&it->second))
        sqlite3_bind_double(st, 2, static_cast<double>(*f));
      else {
        const auto& s = std::get<std::string>(it->second);
        sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  if (ok) ok = exec(db_, "COMMIT", &error);
  if (!ok) {
    exec(db_, "ROLLBACK", nullptr);
    logError("Preferences: saving " + path_ + " failed: " + error);
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

namespace {
std::mutex storeLock;
// Made on first use and kept until closePreferences(), so it outlives every static that may
// still use it; the exit hook writes what is pending.
Preferences* store = nullptr;
}  // namespace

Preferences& preferences() {
  std::lock_guard guard(storeLock);
  const std::string want = dataDirectory() + "/" + kFileName;
  if (!store || store->path() != want) {
    static bool hooked = false;
    delete store;
    store = new Preferences(want);
    if (!hooked) {
      hooked = true;
      std::atexit([] {
        std::lock_guard exitGuard(storeLock);
        if (store) store->save();
      });
    }
  }
  return *store;
}

void closePreferences() {
  std::lock_guard guard(storeLock);
  // Saves, and closing the last connection folds SQLite's "-wal" and "-shm" files back in.
  delete store;
  store = nullptr;
}

}  // namespace cb
