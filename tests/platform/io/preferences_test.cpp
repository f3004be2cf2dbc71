#include "platform/io/preferences.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "temp_dir.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <set>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

struct PrefsDir : TempDir {
  PrefsDir() : TempDir("cb-prefs") {}
  std::string store() const { return path + "/preferences.sqlite"; }
};

std::vector<std::string> brokenCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("preferences.sqlite.broken-")) out.push_back(e.path().string());
  }
  return out;
}

// The default file layer of SQLite with one fault: while `diskFull` is set, every write and
// growth of a file answers SQLITE_FULL, and the shared-memory file cannot grow, as on a full
// disk.
std::atomic<bool> diskFull{false};

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default layer's file, allocated right after this struct
  const char* name;    // SQLite keeps it valid until the file is closed
};
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}
int faultClose(sqlite3_file* f) {
  return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
}
int faultRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  return real(f)->pMethods->xRead(real(f), p, n, at);
}
int faultWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  return diskFull ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), p, n, at);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int faultSync(sqlite3_file* f, int flags) {
  return real(f)->pMethods->xSync(real(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int faultLock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xLock(real(f), level);
}
int faultUnlock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xUnlock(real(f), level);
}
int faultCheckLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int faultControl(sqlite3_file* f, int op, void* arg) {
  // Growing a file ahead of its writes is a write too.
  if (diskFull && op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_FULL;
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int faultSectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int faultDevice(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int faultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (diskFull && extend) {
    const char* name = reinterpret_cast<FaultFile*>(f)->name;
    struct stat st {};
    const std::string shm = std::string(name ? name : "") + "-shm";
    const off_t needed = static_cast<off_t>(region + 1) * size;
    if (::stat(shm.c_str(), &st) != 0 || st.st_size < needed) return SQLITE_IOERR_SHMSIZE;
  }
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* f) {
  real(f)->pMethods->xShmBarrier(real(f));
}
int faultShmUnmap(sqlite3_file* f, int deleteFlag) {
  return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
const sqlite3_io_methods faultMethods = {2,
                                         faultClose,
                                         faultRead,
                                         faultWrite,
                                         faultTruncate,
                                         faultSync,
                                         faultFileSize,
                                         faultLock,
                                         faultUnlock,
                                         faultCheckLock,
                                         faultControl,
                                         faultSectorSize,
                                         faultDevice,
                                         faultShmMap,
                                         faultShmLock,
                                         faultShmBarrier,
                                         faultShmUnmap,
                                         nullptr,
                                         nullptr};

int faultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* ff = reinterpret_cast<FaultFile*>(f);
  ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
  ff->real->pMethods = nullptr;
  ff->name = name;
  const int rc = realVfs->xOpen(realVfs, name, ff->real, flags, outFlags);
  f->pMethods = ff->real->pMethods ? &faultMethods : nullptr;
  return rc;
}

// Installs the faulty layer as SQLite's default, once for the whole test program.
void installFaultVfs() {
  static sqlite3_vfs vfs = [] {
    realVfs = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v = *realVfs;
    v.zName = "cb-fault";
    v.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    v.xOpen = faultOpen;
    v.pAppData = nullptr;
    return v;
  }();
  static const int registered = sqlite3_vfs_register(&vfs, 1);
  ASSERT_EQ(registered, SQLITE_OK);
}

struct DiskFullScope {
  DiskFullScope() { diskFull = true; }
  ~DiskFullScope() { diskFull = false; }
};

void storeSomeValues(const std::string& path) {
  Preferences p(path);
  p.setInt("InstallDay", 3000);
  p.setFloat("avgFPS", 58.5f);
  p.setString("history_page1", "#ff0000,#00ff00");
  ASSERT_TRUE(p.save());
}

void expectSomeValues(Preferences& p) {
  EXPECT_EQ(p.getInt("InstallDay"), 3000);
  EXPECT_EQ(p.getFloat("avgFPS"), 58.5f);
  EXPECT_EQ(p.getString("history_page1"), "#ff0000,#00ff00");
}

// Another process holding the store: with `readersToo` it is held in exclusive locking mode, so
// that not even a read gets in; otherwise only writes wait, as while another writer is busy.
class OtherProcessLock {
 public:
  OtherProcessLock(const std::string& path, bool readersToo) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    const char* sql = readersToo ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                 : "BEGIN EXCLUSIVE; DELETE FROM prefs WHERE key = 'none';";
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherProcessLock() { release(); }
  void release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The keys the file itself holds, read past the store.
std::set<std::string> keysOnDisk(const std::string& path) {
  std::set<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key FROM prefs",
        [](void* keys, int, char** row, char**) {
          static_cast<std::set<std::string>*>(keys)->insert(row[0]);
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace

TEST(Preferences, ValuesSurviveReopening) {
  PrefsDir d;
  {
    Preferences p(d.store());
    p.setInt("SessionNr", 41);
    p.setInt("SessionNr", 42);
    p.setInt("negative", -7);
    p.setFloat("avgFPS", 0.1f);
    p.setString("savingdatapath", "/data/é/ü");
    p.setString("empty", "");
    EXPECT_TRUE(p.save());
  }
  Preferences p(d.store());
  EXPECT_EQ(p.getInt("SessionNr"), 42);
  EXPECT_EQ(p.getInt("negative"), -7);
  EXPECT_EQ(p.getFloat("avgFPS"), 0.1f);
  EXPECT_EQ(p.getString("savingdatapath"), "/data/é/ü");
  EXPECT_TRUE(p.hasKey("empty"));
  EXPECT_EQ(p.getString("empty", "fallback"), "");
}

TEST(Preferences, MissingOrWrongTypeAnswersTheFallback) {
  PrefsDir d;
  Preferences p(d.store());
  p.setInt("i", 1);
  p.setFloat("f", 2.5f);
  p.setString("s", "3");
  EXPECT_EQ(p.getInt("none", 9), 9);
  EXPECT_EQ(p.getInt("f", 9), 9);
  EXPECT_EQ(p.getInt("s", 9), 9);
  EXPECT_EQ(p.getFloat("i", 9), 9.0f);
  EXPECT_EQ(p.getFloat("s"), 0.0f);
  EXPECT_EQ(p.getString("i", "x"), "x");
  EXPECT_EQ(p.getString("f"), "");
  // Setting another type replaces the value and its type.
  p.setString("i", "now text");
  EXPECT_EQ(p.getInt("i", -1), -1);
  EXPECT_EQ(p.getString("i"), "now text");
}

TEST(Preferences, DeletesAreSavedToo) {
  PrefsDir d;
  {
    Preferences p(d.store());
    p.setInt("a", 1);
    p.setInt("b", 2);
    p.setInt("c", 3);
    ASSERT_TRUE(p.save());
    p.deleteKey("a");
    p.deleteKey("never there");
    EXPECT_FALSE(p.hasKey("a"));
    ASSERT_TRUE(p.save());
  }
  {
    Preferences p(d.store());
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("b"), 2);
    p.deleteAll();
    p.setInt("after", 5);
    EXPECT_FALSE(p.hasKey("b"));
    ASSERT_TRUE(p.save());
  }
  Preferences p(d.store());
  EXPECT_FALSE(p.hasKey("b"));
  EXPECT_FALSE(p.hasKey("c"));
  EXPECT_EQ(p.getInt("after"), 5);
}

TEST(Preferences, ClosingSavesWhatIsPending) {
  PrefsDir d;
  { Preferences(d.store()).setInt("isNotFirstSession", 1); }
  EXPECT_EQ(Preferences(d.store()).getInt("isNotFirstSession"), 1);
}

// A writer killed at any moment leaves every key at its last saved value or the one before,
// and the file opens cleanly.
TEST(Preferences, KilledWriterLeavesLastOrPreviousSave) {
  PrefsDir d;
  std::mt19937 rng(std::random_device{}());
  const char* keys[] = {"SessionNr", "avgFPS", "counter", "history"};
  int lastKnown = 0;  // what the previous round left
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Preferences p(d.store());
      for (int i = p.getInt("SessionNr") + 1;; ++i) {
        p.setInt("SessionNr", i);
        p.setFloat("avgFPS", static_cast<float>(i));
        p.setInt("counter", i);
        // Long enough to span several database pages.
        p.setString("history", std::string(3000 + i % 500, 'x') + std::to_string(i));
        if (!p.save()) ::_exit(3);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(fds[1]);
    const int wanted = std::uniform_int_distribution<int>(1, 60)(rng);
    int reported = lastKnown, got = 0, value = 0;
    while (got < wanted && ::read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
      ++got;
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << WEXITSTATUS(status);
    while (::read(fds[0], &value, sizeof value) == sizeof value)
      reported = value;
    ::close(fds[0]);

    LogCapture logs;
    Preferences p(d.store());
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
    ASSERT_TRUE(p.isPersistent());
    const int v = p.getInt("SessionNr");
    EXPECT_TRUE(v == reported || v == reported + 1) << v << " after " << reported;
    EXPECT_EQ(p.getFloat("avgFPS"), static_cast<float>(v));
    EXPECT_EQ(p.getInt("counter"), v);
    const std::string history = p.getString("history");
    EXPECT_TRUE(history == std::string(3000 + v % 500, 'x') + std::to_string(v))
        << history.size() << " characters, ending "
        << history.substr(history.size() - std::min<size_t>(history.size(), 8));
    for (const char* k : keys)
      EXPECT_TRUE(p.hasKey(k) || v == 0) << k;
    lastKnown = v;
  }
  EXPECT_TRUE(brokenCopies(d.path).empty());
}

TEST(Preferences, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  PrefsDir d;
  const std::string junk = "this is not a database, but it is the user's file";
  ASSERT_TRUE(writeFileAtomic(d.store(), std::string_view(junk)));
  LogCapture logs;
  {
    Preferences p(d.store());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("is damaged"));
    EXPECT_TRUE(p.isPersistent());
    EXPECT_FALSE(p.hasKey("x"));
    p.setInt("x", 1);
    EXPECT_TRUE(p.save());
  }
  const auto kept = brokenCopies(d.path);
  ASSERT_EQ(kept.size(), 1u);
  const auto bytes = readFile(kept[0]);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), junk);
  EXPECT_EQ(Preferences(d.store()).getInt("x"), 1);

  // A database cut short is damaged too: keep only its first half.
  const auto whole = readFile(d.store());
  ASSERT_TRUE(whole);
  ASSERT_TRUE(writeFileAtomic(d.store(), std::span(whole->data(), whole->size() / 2)));
  logs.clear();
  EXPECT_FALSE(Preferences(d.store()).hasKey("x"));
  EXPECT_EQ(brokenCopies(d.path).size(), 2u);
}

// Another process holding the store in an exclusive lock makes it unavailable, not damaged:
// the file is kept, and what the app sets meanwhile is written once the lock is gone, except
// over values it could not know were stored.
TEST(Preferences, StoreLockedByAnotherConnectionKeepsEveryValue) {
  PrefsDir d;
  storeSomeValues(d.store());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(d.store().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  {
    LogCapture logs;
    Preferences p(d.store());
    EXPECT_TRUE(logs.contains("keeping the file")) << logs.lines().front().text;
    EXPECT_FALSE(p.isPersistent());
    p.setInt("SessionNr", 7);
    p.setInt("InstallDay", 1);  // what a first start would set: the stored day must stand
    EXPECT_FALSE(p.save());
    EXPECT_EQ(p.getInt("SessionNr"), 7);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(p.isPersistent());
    expectSomeValues(p);  // read in once the store opened
  }
  Preferences p(d.store());
  expectSomeValues(p);
  EXPECT_EQ(p.getInt("SessionNr"), 7);
  EXPECT_TRUE(brokenCopies(d.path).empty());
}

// Changes made while another process holds the store locked are kept: the next save that gets
// the lock writes them all.
TEST(Preferences, ChangesMadeWhileWritesAreLockedArriveWithTheNextSave) {
  PrefsDir d;
  storeSomeValues(d.store());
  OtherProcessLock other(d.store(), false);
  Preferences p(d.store());
  expectSomeValues(p);
  p.setInt("FillGapSize", 4);
  EXPECT_FALSE(p.save());
  other.release();
  p.setInt("SessionNr", 2);
  EXPECT_TRUE(p.save());
  EXPECT_EQ(keysOnDisk(d.store()).count("FillGapSize"), 1u);
  EXPECT_EQ(keysOnDisk(d.store()).count("SessionNr"), 1u);
}

// Closed while the lock is still held, the store keeps its unsaved changes in the pending file
// beside it; the next store opened there takes them in first and writes them when it can.
TEST(Preferences, ChangesStillLockedOutAtTheEndWaitBesideTheStoreForTheNextStart) {
  PrefsDir d;
  storeSomeValues(d.store());
  const std::string pending = Preferences::pendingPathFor(d.store());
  using namespace std::string_literals;
  const std::string odd = "line\nbreak 12 spaces \0 and a zero"s;
  OtherProcessLock other(d.store(), false);
  {
    LogCapture logs;
    {
      Preferences p(d.store());
      p.setInt("FillGapSize", 4);
      p.setInt("SessionNr", -2147483647 - 1);
      p.setFloat("avgFPS", 12.25f);
      p.setString("history_page2", odd);
      p.deleteKey("history_page1");
    }
    EXPECT_TRUE(logs.contains("the unsaved changes wait in " + pending));
  }
  ASSERT_TRUE(fileExists(pending));
  const auto expectChanges = [&](Preferences& p) {
    EXPECT_EQ(p.getInt("FillGapSize"), 4);
    EXPECT_EQ(p.getFloat("avgFPS"), 12.25f);
    EXPECT_EQ(p.getString("history_page2"), odd);
    EXPECT_FALSE(p.hasKey("history_page1"));
    EXPECT_EQ(p.getInt("InstallDay"), 3000);
  };
  {
    // Still locked at the next start: taken in, and kept aside again at its end with its own.
    LogCapture logs;
    Preferences p(d.store());
    expectChanges(p);
    EXPECT_EQ(p.getInt("SessionNr"), -2147483647 - 1);
    p.setInt("SessionNr", 3);
  }
  other.release();
  EXPECT_EQ(keysOnDisk(d.store()).count("FillGapSize"), 0u);  // only in the pending file
  {
    Preferences p(d.store());
    expectChanges(p);
    EXPECT_EQ(p.getInt("SessionNr"), 3);
    EXPECT_TRUE(fileExists(pending));
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(fileExists(pending));
  }
  Preferences p(d.store());
  expectChanges(p);
  EXPECT_EQ(p.getInt("SessionNr"), 3);
  EXPECT_EQ(keysOnDisk(d.store()), (std::set<std::string>{"FillGapSize", "InstallDay", "SessionNr",
                                                          "avgFPS", "history_page2"}));
}

// A pending file keeps how its changes were made: values chosen before the store could be read
// (a first start's install day) give way to the stored ones, as they would have in their own
// run, and everything deleted stays deleted.
TEST(Preferences, PendingChangesKeepHowTheyWereMade) {
  PrefsDir d;
  storeSomeValues(d.store());
  {
    OtherProcessLock other(d.store(), true);
    LogCapture logs;
    Preferences p(d.store());
    ASSERT_FALSE(p.isPersistent());
    p.setInt("InstallDay", 1);
    p.setInt("FillGapSize", 8);
  }
  {
    Preferences p(d.store());
    EXPECT_EQ(p.getInt("InstallDay"), 3000);
    EXPECT_EQ(p.getInt("FillGapSize"), 8);
    ASSERT_TRUE(p.save());
  }
  {
    OtherProcessLock other(d.store(), false);
    LogCapture logs;
    Preferences p(d.store());
    p.deleteAll();
    p.setInt("after", 5);
  }
  {
    // Taken in while the store is unreadable, and still applied once it is read.
    OtherProcessLock other(d.store(), true);
    LogCapture logs;
    Preferences p(d.store());
    EXPECT_EQ(p.getInt("after"), 5);
    EXPECT_FALSE(p.hasKey("FillGapSize"));
    other.release();
    EXPECT_TRUE(p.save());
  }
  EXPECT_EQ(keysOnDisk(d.store()), std::set<std::string>{"after"});
}

// A pending file the store cannot read is kept aside, and the store opens as it is.
TEST(Preferences, APendingFileThatIsNotTheStoresOwnIsKeptAside) {
  PrefsDir d;
  storeSomeValues(d.store());
  const std::string pending = Preferences::pendingPathFor(d.store());
  for (const std::string& text :
       {std::string(), std::string("not ours"),
        std::string("coloring-book unsaved preferences 1\ni= 11 FillGapSize 4"),
        std::string("coloring-book unsaved preferences 1\ns= 3 key 99 short\n"),
        std::string("coloring-book unsaved preferences 1\ni= 3 key 99999999999\n")}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(writeFileAtomic(pending, std::string_view(text)));
    LogCapture logs;
    Preferences p(d.store());
    EXPECT_TRUE(logs.contains("cannot take in the unsaved changes in " + pending)) << text;
    expectSomeValues(p);
    EXPECT_FALSE(p.hasKey("FillGapSize"));
    EXPECT_FALSE(fileExists(pending));
  }
  size_t aside = 0;
  for (const auto& e : fs::directory_iterator(d.path))
    aside += e.path().filename().string().starts_with("preferences.sqlite.pending.broken-");
  EXPECT_EQ(aside, 5u);
}

// A full disk fails the writes only: the store keeps its file and its values, runs from memory,
// and writes everything pending once a write succeeds again.
TEST(Preferences, FullDiskKeepsEveryValueAndWritesLater) {
  installFaultVfs();
  PrefsDir d;
  storeSomeValues(d.store());
  {
    Preferences p(d.store());
    expectSomeValues(p);
    {
      DiskFullScope full;
      p.setInt("InstallDay", 3001);
      p.setInt("SessionNr", 8);
      EXPECT_FALSE(p.save());
      EXPECT_FALSE(p.save());  // still full: still pending
      Preferences meanwhile(d.store());
      EXPECT_EQ(meanwhile.getInt("InstallDay"), 3000);  // the last durable value
      EXPECT_FALSE(meanwhile.hasKey("SessionNr"));
    }
    EXPECT_TRUE(p.save());
  }
  {
    // Opened on a full disk with nothing else open, SQLite cannot even set up its shared
    // memory: the values are still read, and written later.
    DiskFullScope full;
    LogCapture logs;
    Preferences p(d.store());
    EXPECT_EQ(p.getInt("InstallDay"), 3001);
    EXPECT_EQ(p.getString("history_page1"), "#ff0000,#00ff00");
    p.setInt("SessionNr", 9);
    EXPECT_FALSE(p.save());
    diskFull = false;
    EXPECT_TRUE(p.save());
  }
  {
    // A store that cannot even be created on a full disk waits in memory the same way.
    DiskFullScope full;
    LogCapture logs;
    Preferences fresh(d.path + "/other.sqlite");
    fresh.setInt("x", 1);
    EXPECT_FALSE(fresh.save());
    diskFull = false;
    EXPECT_TRUE(fresh.save());
  }
  EXPECT_EQ(Preferences(d.path + "/other.sqlite").getInt("x"), 1);
  Preferences p(d.store());
  EXPECT_EQ(p.getInt("InstallDay"), 3001);
  EXPECT_EQ(p.getInt("SessionNr"), 9);
  EXPECT_EQ(p.getString("history_page1"), "#ff0000,#00ff00");
  EXPECT_TRUE(brokenCopies(d.path).empty());
}

// A table with other columns is someone else's layout: kept aside like damage.
TEST(Preferences, TableOfAnotherLayoutIsKeptAside) {
  PrefsDir d;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(d.store().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, number INTEGER)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  LogCapture logs;
  Preferences p(d.store());
  EXPECT_TRUE(logs.contains("another layout"));
  EXPECT_TRUE(p.isPersistent());
  p.setInt("x", 2);
  EXPECT_TRUE(p.save());
  EXPECT_EQ(brokenCopies(d.path).size(), 1u);
}

TEST(Preferences, UnopenableStoreWorksInMemory) {
  PrefsDir d;
  fs::create_directories(d.store());  // a folder where the file should be
  LogCapture logs;
  Preferences p(d.store());
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_FALSE(p.isPersistent());
  p.setString("k", "v");
  EXPECT_EQ(p.getString("k"), "v");
  EXPECT_FALSE(p.save());
  EXPECT_TRUE(fs::is_directory(d.store()));  // left alone
}

TEST(Preferences, AppStoreLivesInTheDataDirectory) {
  PrefsDir d;
  setDataDirectory(d.path + "/first");
  preferences().setInt("NotificationsHaveBeenSet", 1);
  EXPECT_TRUE(preferences().save());
  EXPECT_TRUE(fileExists(d.path + "/first/preferences.sqlite"));

  setDataDirectory(d.path + "/second");
  EXPECT_FALSE(preferences().hasKey("NotificationsHaveBeenSet"));
  setDataDirectory(d.path + "/first");
  EXPECT_EQ(preferences().getInt("NotificationsHaveBeenSet"), 1);
  setDataDirectory("");
}

}  // namespace cb
