#include "platform/io/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppFolder = "coloring-book";
constexpr std::string_view kTempPrefix = ".~";
constexpr std::string_view kTempSuffix = ".partial";

struct DataDir {
  std::mutex lock;
  std::string path;  // empty: not decided yet
  bool created = false;
  bool warned = false;  // one log line for a folder that cannot be made, not one per call
  bool given = false;   // set by --data rather than found from the environment
};
DataDir& dataDir() {
  static DataDir d;
  return d;
}

std::string stripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  return p;
}

std::string homeDirectory() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0]) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    std::error_code ec;
    home = fs::temp_directory_path(ec).string();
    if (ec || home.empty()) home = "/tmp";
  }
  return stripTrailingSlashes(home);
}

// $VARIABLE/coloring-book, or ~/FALLBACK/coloring-book; XDG asks to ignore a relative value.
std::string xdgDirectory(const char* variable, std::string_view fallback) {
  if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/')
    return stripTrailingSlashes(xdg) + "/" + std::string(kAppFolder);
  return homeDirectory() + "/" + std::string(fallback) + "/" + std::string(kAppFolder);
}

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
std::string errnoText(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes all of it, retrying short writes and interruptions.
bool writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Makes the rename itself durable.
void syncDirectory(const std::string& dir) {
  // parentOf gives an empty string for a bare file name, which here means the current folder.
  // Failures are ignored: the file has its new name by then.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string dataDirectory() {
  DataDir& d = dataDir();
  std::lock_guard guard(d.lock);
  if (d.path.empty()) d.path = xdgDirectory("XDG_DATA_HOME", ".local/share");
  if (!d.created) {
    std::string err;
    if (createDirectories(d.path, &err)) {
      d.created = true;
    } else if (!d.warned) {
      d.warned = true;
      logError("Files: cannot create the data directory: " + err);
    }
  }
  return d.path;
}

void setDataDirectory(std::string_view dir) {
  if (dir.empty()) {
    DataDir& d = dataDir();
    std::lock_guard guard(d.lock);
    d.path.clear();
    d.created = d.warned = d.given = false;
    return;
  }
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(dir), ec);
  if (ec) p = fs::path(dir);
  DataDir& d = dataDir();
  std::lock_guard guard(d.lock);
  d.path = stripTrailingSlashes(p.lexically_normal().string());
  d.created = d.warned = false;
  d.given = true;
}

std::string cacheDirectory() {
  {
    DataDir& d = dataDir();
    std::lock_guard guard(d.lock);
    if (!d.given) {
      std::string path = xdgDirectory("XDG_CACHE_HOME", ".cache");
      std::string err;
      if (!createDirectories(path, &err)) logWarning("Files: cannot create the cache: " + err);
      return path;
    }
  }
  return dataDirectory();
}

bool isTemporaryFileName(std::string_view name) {
  return name.size() >= kTempPrefix.size() + kTempSuffix.size() && name.starts_with(kTempPrefix) &&
         name.ends_with(kTempSuffix);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int openRegularFile(const std::string& path, std::string* error, uint64_t* size) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    fail(error, errnoText("cannot open", path));
    return -1;
  }
  struct stat st {};
  // Type and size come from the open descriptor, not the path, so they belong to the very file
  // that will be read even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fail(error, "not a regular file: " + path);
    ::close(fd);
    return -1;
  }
  // O_NONBLOCK was needed for the opening alone; reads by the caller, who owns the descriptor from
  // here, get the usual mode.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* error) {
  uint64_t size = 0;
  const int fd = openRegularFile(path, error, &size);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> out;
  // The size is only a hint for the allocation; the loop reads until the end, so a file that has
  // grown since is still read in full.
  out.reserve(static_cast<size_t>(size));
  uint8_t buf[1 << 16];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      fail(error, errnoText("cannot read", path));
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  ::close(fd);
  return out;
}

std::string temporaryPathFor(const std::string& path) {
  // Unique per process and call, so concurrent writers of one file never share a temporary.
  // The target's name is left out on purpose: a pattern such as "*_thumb*" must not see it.
  static std::atomic<uint64_t> counter{0};
  // The temporary sits in the target's folder because rename and link work only within one file
  // system. For "/x/a.png", process 4711 and count 0 it is "/x/.~4711-0.partial".
  const std::string dir = parentOf(path);
  const std::string prefix = dir.empty() ? "" : dir == "/" ? "/" : dir + "/";
  return prefix + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + std::string(kTempSuffix);
}

namespace {

// The bytes in a new file at `tmp`, synced and closed; false (and no file) when that fails.
bool writeSynced(const std::string& tmp, std::span<const uint8_t> bytes, std::string* error) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    fail(error, errnoText("cannot create", tmp));
    return false;
  }
  if (!writeAll(fd, bytes.data(), bytes.size())) {
    fail(error, errnoText("cannot write", tmp));
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::fsync(fd) != 0) {
    fail(error, errnoText("cannot sync", tmp));
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    fail(error, errnoText("cannot close", tmp));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// The bytes in a fresh temporary file beside `path`, synced and closed; its path, or "".
std::string writeSyncedTemporary(const std::string& path, std::span<const uint8_t> bytes,
                                 std::string* error) {
  if (path.empty() || path.back() == '/') {
    fail(error, "no file name in " + path);
    return {};
  }
  std::string tmp = temporaryPathFor(path);
  return writeSynced(tmp, bytes, error) ? tmp : std::string();
}

}  // namespace

bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  const std::string tmp = writeSyncedTemporary(path, bytes, error);
  if (tmp.empty()) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    fail(error, errnoText("cannot replace", path));
    ::unlink(tmp.c_str());
    return false;
  }
  syncDirectory(parentOf(path));
  return true;
}

bool writeNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                  bool* taken) {
  if (taken != nullptr) *taken = false;
  const std::string tmp = writeSyncedTemporary(path, bytes, error);
  if (tmp.empty()) return false;
  // A hard link appears whole and never over a file that is there.
  const bool linked = ::link(tmp.c_str(), path.c_str()) == 0;
  // unlink may change errno, so it is kept here and put back for the message. `taken` turns true
  // only for a name in use, which lets a caller tell that from other failures.
  const int err = errno;
  ::unlink(tmp.c_str());
  if (!linked) {
    errno = err;
    if (err == EEXIST && taken != nullptr) *taken = true;
    return fail(error, errnoText("cannot create", path));
  }
  syncDirectory(parentOf(path));
  return true;
}

bool writeFileAtomic(const std::string& path, std::string_view text, std::string* error) {
  return writeFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
  // The whole file is held in memory, and the copy is written as a new file, so it does not take
  // over the source's mode.
  auto bytes = readFile(from, error);
  if (!bytes) return false;
  return writeFileAtomic(to, *bytes, error);
}

bool moveFile(const std::string& from, const std::string& to, std::string* error) {
  if (!renameFile(from, to, error)) return false;
  syncDirectory(parentOf(to));
  return true;
}

bool renameFile(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return fail(error, "cannot move " + from + " to " + to + ": " + std::strerror(errno));
  return true;
}

void syncFolder(const std::string& dir) {
  syncDirectory(dir);
}

bool claimFileName(const std::string& path, std::string* error, bool* taken) {
  if (taken != nullptr) *taken = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST && taken != nullptr) *taken = true;
    return fail(error, errnoText("cannot create", path));
  }
  ::close(fd);
  return true;
}

bool writeStagedFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  if (path.empty() || path.back() == '/') return fail(error, "no file name in " + path);
  return writeSynced(path, bytes, error);
}

bool createDirectories(const std::string& path, std::string* error) {
  if (path.empty()) return fail(error, "empty folder name");
  if (directoryExists(path)) return true;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return fail(error, "cannot create " + path + ": " + ec.message());
  if (!directoryExists(path)) return fail(error, "not a folder: " + path);
  return true;
}

bool deleteFile(const std::string& path, std::string* error) {
  struct stat st {};
  // lstat looks at a link itself, so a symbolic link to a folder is deleted as a link. A file
  // already gone, here or by the time of unlink, counts as success.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    return fail(error, errnoText("cannot reach", path));
  }
  if (S_ISDIR(st.st_mode)) return fail(error, "is a folder: " + path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return fail(error, errnoText("cannot delete", path));
  return true;
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path, ListKind kind,
                                                      std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) {
    fail(error, "cannot list " + path + ": " + ec.message());
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      fail(error, "cannot list " + path + ": " + ec.message());
      return std::nullopt;
    }
    const fs::directory_entry& e = *it;
    std::string name = e.path().filename().string();
    if (isTemporaryFileName(name)) continue;
    std::error_code typeEc;
    const bool isDir = e.is_directory(typeEc);
    const bool isFile = e.is_regular_file(typeEc);
    // For either of these kinds an entry whose type cannot be read is left out, since both tests
    // are then false. A link is judged by what it points to.
    if ((kind == ListKind::Files && !isFile) || (kind == ListKind::Directories && !isDir)) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return true;
  // Greedy match with one backtrack point: linear enough for file names.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  // A star first stands for nothing; on a mismatch it takes one character more and the rest is
  // tried again. With "*ab" on "aab", 'a' matches, 'b' fails against the second 'a', the star
  // takes the first 'a', and "ab" then fits.
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  // The name is used up here: stars left over may stand for nothing, while anything else left in
  // the pattern means no match.
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::optional<FileTime> lastWriteTime(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    fail(error, errnoText("cannot reach", path));
    return std::nullopt;
  }
  // The cast below drops whatever is finer than FileTime's own unit.
  const auto since =
      std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return FileTime(std::chrono::duration_cast<FileTime::duration>(since));
}

namespace {
const FileTime kProcessStarted = std::chrono::system_clock::now();

// The writer's process id in a temporary file's name (".~PID-N.partial"); 0 when there is none.
pid_t writerOf(std::string_view name) {
  name.remove_prefix(kTempPrefix.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  const bool numbered = ec == std::errc() && end != name.data() && end != name.data() + name.size();
  return numbered && *end == '-' ? pid : 0;
}
}  // namespace

FileTime processStartTime() {
  return kProcessStarted;
}

int removeStaleTemporaryFiles(const std::string& folder, FileTime before) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  std::vector<std::string> stale;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!isTemporaryFileName(name)) continue;
    const std::string path = it->path().string();
    const std::optional<FileTime> written = lastWriteTime(path);
    if (!written || *written >= before) continue;
    // Another instance that runs still may be writing it.
    const pid_t pid = writerOf(name);
    if (pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
    stale.push_back(path);
  }
  int removed = 0;
  for (const std::string& path : stale)
    removed += deleteFile(path) ? 1 : 0;
  return removed;
}

}  // namespace cb
