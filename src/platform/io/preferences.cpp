#include "platform/io/preferences.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"

namespace cb {
namespace {

constexpr const char* kFileName = "preferences.sqlite";
// How long a store held by another process is waited for before the app goes on without it.
constexpr int kBusyTimeoutMs = 2000;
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

// The pending file: a header line, "all" when everything was deleted first, then one line a
// change: i (integer), f (float, its bits), s (text) or d (deleted); "=" when it was set
// knowing the stored value, "?" when set before the store could be read; the key and a text
// each as its length in bytes and the bytes, so any byte may be in them.
constexpr std::string_view kPendingHeader = "coloring-book unsaved preferences 1\n";
// Far more than any set of preferences: a larger file is not one the store wrote.
constexpr uint64_t kLargestPendingFile = uint64_t{16} << 20;

using StoredValue = std::variant<int32_t, float, std::string>;

struct PendingChange {
  std::string key;
  std::optional<StoredValue> value;  // nothing: deleted
  bool known = true;
};

struct PendingChanges {
  bool all = false;
  std::vector<PendingChange> changes;
};

std::string encodePending(const PendingChanges& p) {
  std::string out(kPendingHeader);
  if (p.all) out += "all\n";
  for (const PendingChange& c : p.changes) {
    const char op = !c.value ? 'd' : "ifs"[c.value->index()];
    out += op;
    out += c.known ? '=' : '?';
    out += ' ' + std::to_string(c.key.size()) + ' ' + c.key;
    if (c.value) {
      if (const auto* i = std::get_if<int32_t>(&*c.value))
        out += ' ' + std::to_string(*i);
      else if (const auto* f = std::get_if<float>(&*c.value))
        out += ' ' + std::to_string(std::bit_cast<uint32_t>(*f));
      else {
        const auto& text = std::get<std::string>(*c.value);
        out += ' ' + std::to_string(text.size()) + ' ' + text;
      }
    }
    out += '\n';
  }
  return out;
}

class PendingReader {
 public:
  explicit PendingReader(std::string_view text) : rest_(text) {}
  bool done() const { return rest_.empty(); }
  bool literal(std::string_view s) {
    if (!rest_.starts_with(s)) return false;
    rest_.remove_prefix(s.size());
    return true;
  }
  bool anyOf(std::string_view choices, char* out) {
    if (rest_.empty() || choices.find(rest_.front()) == std::string_view::npos) return false;
    *out = rest_.front();
    rest_.remove_prefix(1);
    return true;
  }
  template <class T>
  bool number(T* out) {
    const auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), *out);
    if (ec != std::errc() || end == rest_.data()) return false;
    rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
    return true;
  }
  // " <length> <bytes>"
  bool sized(std::string* out) {
    size_t n = 0;
    if (!literal(" ") || !number(&n) || !literal(" ") || n > rest_.size()) return false;
    out->assign(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return true;
  }

 private:
  std::string_view rest_;
};

std::optional<PendingChanges> decodePending(std::string_view text) {
  PendingReader in(text);
  PendingChanges out;
  if (!in.literal(kPendingHeader)) return std::nullopt;
  out.all = in.literal("all\n");
  while (!in.done()) {
    PendingChange c;
    char op = 0, mark = 0;
    if (!in.anyOf("ifsd", &op) || !in.anyOf("=?", &mark) || !in.sized(&c.key)) return std::nullopt;
    c.known = mark == '=';
    if (op == 'i') {
      int32_t i = 0;
      if (!in.literal(" ") || !in.number(&i)) return std::nullopt;
      c.value = i;
    } else if (op == 'f') {
      uint32_t bits = 0;
      if (!in.literal(" ") || !in.number(&bits)) return std::nullopt;
      c.value = std::bit_cast<float>(bits);
    } else if (op == 's') {
      std::string v;
      if (!in.sized(&v)) return std::nullopt;
      c.value = std::move(v);
    }
    if (!in.literal("\n")) return std::nullopt;
    out.changes.push_back(std::move(c));
  }
  return out;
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
  // The last save may fail for want of memory; a destructor must not throw, so it is logged.
  try {
    std::lock_guard guard(lock_);
    saveOrSetAsideLocked();
  } catch (const std::exception& e) {
    logError("Preferences: the last save of " + path_ + " stopped by an exception: " + e.what());
  } catch (...) {
    logError("Preferences: the last save stopped by an exception");
  }
  closeDb();
}

// Only damage moves a file aside. Everything else (another process holding a lock, a full
// disk, a folder that cannot be reached for now) keeps the file and is retried at the next save.
bool Preferences::isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void Preferences::open() {
  std::lock_guard guard(lock_);
  openFile();
  takeInPending();
}

void Preferences::openFile() {
  std::string error;
  const int rc = connect(&error);
  if (rc == SQLITE_OK) return;
  if (!isDamage(rc)) {
    closeDb();
    // Held by another process, its pages may be mid-change: then only the busy wait is safe.
    // Anything else (a full disk) still lets the values be read, without writing a byte.
    const int primary = rc & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) readWithoutWriting();
    logError("Preferences: cannot open " + path_ + " (" + error +
             "); keeping the file and the values in memory until it can be written");
    warned_ = true;
    return;
  }
  closeDb();
  values_.clear();
  const std::string aside = moveAside(path_);
  std::string again;
  const bool reopened = connect(&again) == SQLITE_OK;
  if (!reopened) closeDb();
  std::string line = "Preferences: " + path_ + " is damaged (" + error + ")";
  if (!aside.empty()) line += "; kept it as " + aside;
  line += reopened ? "; starting empty" : "; keeping preferences in memory only (" + again + ")";
  logError(line);
}

int Preferences::connect(std::string* error) {
  const auto failed = [&](int rc) {
    if (error) *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };
  if (const std::string dir = parentOf(path_); !dir.empty() && !createDirectories(dir, error))
    return SQLITE_CANTOPEN;
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL commits with one sync of the log, and synchronous=FULL makes each commit durable
  // when it returns (in WAL mode NORMAL would only be durable at the next checkpoint).
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)"}) {
    if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
  }

  // A damaged file can still answer simple queries; check it before trusting it.
  {
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
      return failed(rc);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(check, sqlite3_finalize);
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) return failed(rc);
    const auto* text = sqlite3_column_text(check, 0);
    if (!text || std::string_view(reinterpret_cast<const char*>(text)) != "ok") {
      if (error) *error = text ? reinterpret_cast<const char*>(text) : "quick_check failed";
      return SQLITE_CORRUPT;
    }
  }
  // A table of another layout is not ours to write into.
  {
    sqlite3_stmt* info = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info, nullptr)) != SQLITE_OK)
      return failed(rc);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(info, sqlite3_finalize);
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
      const auto* name = sqlite3_column_text(info, 1);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (columns != std::vector<std::string>{"key", "value"}) {
      if (error) *error = "the prefs table has another layout";
      return SQLITE_CORRUPT;
    }
  }
  if ((rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                               &upsert_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr)) !=
          SQLITE_OK)
    return failed(rc);
  return load(error);
}

void Preferences::readWithoutWriting() {
  if (!fileExists(path_)) return;
  // "immutable" reads the file alone: no lock, no shared memory, no log file made next to it.
  // Changes only in the write-ahead log of a process that died are not seen.
  std::string uri = "file:";
  for (const char c : path_) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  uri += "?mode=ro&immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    std::string ignored;
    load(&ignored);
  }
  closeDb();
}

// Reads the stored values in. Keys changed or deleted here since the start win over the file.
int Preferences::load(std::string* error) {
  sqlite3_stmt* all = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db_);
    return rc;
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(all, sqlite3_finalize);
  std::map<std::string, Value, std::less<>> read;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = sqlite3_column_text(all, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k),
                    static_cast<size_t>(sqlite3_column_bytes(all, 0)));
    switch (sqlite3_column_type(all, 1)) {
      case SQLITE_INTEGER:
        read[key] = static_cast<int32_t>(sqlite3_column_int(all, 1));
        break;
      case SQLITE_FLOAT:
        read[key] = static_cast<float>(sqlite3_column_double(all, 1));
        break;
      case SQLITE_TEXT: {
        const auto* t = sqlite3_column_text(all, 1);
        read[key] = std::string(reinterpret_cast<const char*>(t),
                                static_cast<size_t>(sqlite3_column_bytes(all, 1)));
        break;
      }
      default:
        break;  // nothing we wrote; ignore
    }
  }
  if (rc != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(db_);
    return rc;
  }
  if (!clearAll_) {
    for (auto& [key, value] : read) {
      // Set before the store could be read, a value was chosen without knowing the stored one
      // (a first start's install day, say): the stored value stands.
      if (!read_ && !known_.contains(key)) dirty_.erase(key);
      if (!dirty_.contains(key)) values_.insert_or_assign(key, std::move(value));
    }
  }
  read_ = true;
  return SQLITE_OK;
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
  known_.clear();
  clearAll_ = true;
}

bool Preferences::save() {
  std::lock_guard guard(lock_);
  return saveLocked();
}

bool Preferences::saveOrSetAside() {
  std::lock_guard guard(lock_);
  return saveOrSetAsideLocked();
}

bool Preferences::saveOrSetAsideLocked() {
  // The save waits for a lock up to the busy timeout: the bounded wait of the app's end.
  if (saveLocked()) return true;
  const std::string pending = pendingPathFor(path_);
  std::string error;
  if (!writePending(&error)) {
    logError("Preferences: cannot keep the unsaved changes of " + path_ + " in " + pending + ": " +
             error);
    return false;
  }
  pendingFile_ = true;
  logWarning("Preferences: " + path_ + " is still unavailable; the unsaved changes wait in " +
             pending + " for the next start");
  return true;
}

bool Preferences::writePending(std::string* error) const {
  PendingChanges p;
  p.all = clearAll_;
  for (const std::string& key : dirty_) {
    PendingChange c;
    c.key = key;
    if (auto it = values_.find(key); it != values_.end()) c.value = it->second;
    c.known = read_ || clearAll_ || known_.contains(key);
    p.changes.push_back(std::move(c));
  }
  return writeFileAtomic(pendingPathFor(path_), std::string_view(encodePending(p)), error);
}

void Preferences::takeInPending() {
  const std::string pending = pendingPathFor(path_);
  if (!fileExists(pending)) return;
  std::string error;
  std::optional<PendingChanges> p;
  auto in = FileInputStream::open(pending, &error);
  if (in && in->size() > kLargestPendingFile) {
    error = std::to_string(in->size()) + " bytes";
  } else if (const auto bytes = in ? in->readAll(&error) : std::nullopt) {
    p = decodePending(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!p) error = "not the store's own";
  }
  if (!p) {
    const std::string aside = moveAside(pending);
    logError("Preferences: cannot take in the unsaved changes in " + pending + " (" + error + ")" +
             (aside.empty() ? std::string() : "; kept it as " + aside));
    return;
  }
  if (p->all) {
    values_.clear();
    dirty_.clear();
    known_.clear();
    clearAll_ = true;
  }
  size_t taken = 0;
  for (PendingChange& c : p->changes) {
    // Chosen without knowing the stored value, which this run has read: the stored one stands,
    // as it does for a value set in this run before the store could be read.
    if (!c.known && read_ && !clearAll_ && values_.contains(c.key)) continue;
    if (c.value)
      values_.insert_or_assign(c.key, std::move(*c.value));
    else
      values_.erase(c.key);
    dirty_.insert(c.key);
    if (c.known) known_.insert(c.key);
    ++taken;
  }
  if (taken == 0 && !p->all) {
    deleteFile(pending);
    return;
  }
  pendingFile_ = true;
  log("Preferences: took in " + std::to_string(taken) + " unsaved changes from " + pending);
}

bool Preferences::saveLocked() {
  if (dirty_.empty() && !clearAll_) return true;
  std::string error;
  if (!db_ && !reconnect(&error)) {
    if (!warned_) logError("Preferences: saving " + path_ + " failed: " + error);
    warned_ = true;
    return false;
  }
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
    // What was not written stays pending in memory and goes out with the next save.
    exec(db_, "ROLLBACK", nullptr);
    if (!warned_) logError("Preferences: saving " + path_ + " failed: " + error);
    warned_ = true;
    return false;
  }
  dirty_.clear();
  known_.clear();
  clearAll_ = false;
  warned_ = false;
  // Everything it held is in the store now.
  if (pendingFile_ && deleteFile(pendingPathFor(path_))) pendingFile_ = false;
  return true;
}

// A store that could not be opened tries again when it has something to write.
bool Preferences::reconnect(std::string* error) {
  const int rc = connect(error);
  if (rc == SQLITE_OK) return true;
  closeDb();
  if (!isDamage(rc)) return false;
  // Damaged since: keep it aside and write everything this run knows into a fresh file.
  const std::string aside = moveAside(path_);
  logError("Preferences: " + path_ + " is damaged (" + *error + ")" +
           (aside.empty() ? std::string() : "; kept it as " + aside));
  for (const auto& [key, value] : values_)
    dirty_.insert(key);
  clearAll_ = false;
  if (connect(error) == SQLITE_OK) return true;
  closeDb();
  return false;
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
        if (store) store->saveOrSetAside();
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
