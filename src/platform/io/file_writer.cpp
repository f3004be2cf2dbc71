#include "platform/io/file_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/io/files.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

struct Job {
  std::string path;  // as given
  std::string key;   // normalised, for the waits
  ProduceBytes produce;
  WriteDone done;
  std::function<void()> task;  // instead of a file write
  bool staged = false;         // written in place (writeStagedFile), not replaced atomically
};

// Kept on the heap and never destroyed: a forked child replaces it with a fresh one, because
// the parent's thread and the waits on its condition variables do not exist there.
struct Writer {
  std::mutex lock;
  std::condition_variable work;
  std::condition_variable finished;
  std::deque<Job> queue;
  // An entry is erased when its count reaches 0, so a key being present means work is outstanding.
  // Two writes of one file make 2, and the key stays until both have ended.
  std::map<std::string, int> pending;  // key → writes queued or running
  std::thread* thread = nullptr;
  bool stopping = false;
};

Writer* gWriter = nullptr;
std::once_flag gInit;

// Holding the lock across the fork means no other thread is halfway through changing the queue or
// the map while the process is copied.
void atforkPrepare() {
  gWriter->lock.lock();
}
void atforkParent() {
  gWriter->lock.unlock();
}
void atforkChild() {
  // Only the forking thread lives on; the parent's queue is the parent's to finish.
  gWriter = new Writer();
}

// The pointer is set before the fork handlers are registered because they use it unchecked. It is
// read afresh on each call, which is how a forked child comes to its own Writer.
Writer& writer() {
  std::call_once(gInit, [] {
    gWriter = new Writer();
    pthread_atfork(atforkPrepare, atforkParent, atforkChild);
  });
  return *gWriter;
}

// Gives different spellings of a path one key: "/a/./b/../c.png" becomes "/a/c.png", and the
// folder "/a/b/" becomes "/a/b". A relative path is taken from the current folder at the time of
// the call. Symbolic links are not resolved, so a file reached through a link has a second key.
std::string keyFor(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  std::string key = p.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/')
    key.pop_back();
  return key;
}

void runJob(Job& job) {
  if (job.task) {
    try {
      job.task();
    } catch (const std::exception&) {
      // A task reports its own outcome; a throw must not end the writer.
    }
    return;
  }
  bool ok = false;
  std::string error;
  try {
    std::optional<std::vector<uint8_t>> bytes = job.produce ? job.produce(&error) : std::nullopt;
    if (bytes) {
      ok = job.staged ? writeStagedFile(job.path, *bytes, &error)
                      : writeFileAtomic(job.path, *bytes, &error);
    } else if (error.empty()) {
      error = "nothing to write";
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (job.done) job.done(ok, error);
}

void writerLoop(Writer* w) {
  std::unique_lock guard(w->lock);
  for (;;) {
    // The condition is tested again after each wake, so a spurious one does no harm. A stop with
    // jobs left passes it too, and the loop then goes on until the queue is empty.
    w->work.wait(guard, [w] { return w->stopping || !w->queue.empty(); });
    if (w->queue.empty()) return;  // stopping, and nothing left
    Job job = std::move(w->queue.front());
    w->queue.pop_front();
    guard.unlock();
    runJob(job);
    guard.lock();
    if (auto it = w->pending.find(job.key); it != w->pending.end() && --it->second <= 0)
      w->pending.erase(it);
    w->finished.notify_all();
  }
}

// Drains the queue and ends the thread when the program ends normally.
struct ShutdownAtExit {
  ~ShutdownAtExit() {
    Writer& w = *gWriter;
    std::thread* t = nullptr;
    {
      std::lock_guard guard(w.lock);
      w.stopping = true;
      // The pointer is taken out under the lock so that the join can happen without it: the loop
      // needs the lock to finish, and joining while holding it would hang.
      t = w.thread;
      w.thread = nullptr;
    }
    w.work.notify_all();
    if (t && t->joinable()) t->join();
    delete t;
  }
};

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string errnoText(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

void syncParent(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

namespace {
void enqueue(Job job) {
  Writer& w = writer();
  static ShutdownAtExit shutdown;
  {
    std::lock_guard guard(w.lock);
    if (!w.thread) {
      w.stopping = false;
      w.thread = new std::thread(writerLoop, &w);
    }
    ++w.pending[job.key];
    w.queue.push_back(std::move(job));
  }
  w.work.notify_one();
}
}  // namespace

void writeFileInBackground(std::string path, ProduceBytes produce, WriteDone done) {
  std::string key = keyFor(path);
  enqueue({std::move(path), std::move(key), std::move(produce), std::move(done), {}});
}

void writeStagedFileInBackground(std::string path, ProduceBytes produce, WriteDone done) {
  std::string key = keyFor(path);
  enqueue({std::move(path), std::move(key), std::move(produce), std::move(done), {}, true});
}

void runInBackground(std::string path, std::function<void()> task) {
  std::string key = keyFor(path);
  enqueue({std::move(path), std::move(key), {}, {}, std::move(task)});
}

void waitForPendingWrite(const std::string& path) {
  Writer& w = writer();
  const std::string key = keyFor(path);
  std::unique_lock guard(w.lock);
  // A write of the same file queued while this waits lengthens the wait, since the key must be
  // gone altogether.
  w.finished.wait(guard, [&] { return !w.pending.contains(key); });
}

void waitForPendingWritesIn(const std::string& folder) {
  Writer& w = writer();
  std::string prefix = keyFor(folder);
  // The closing slash keeps neighbours apart: "/a/b/" is no prefix of "/a/bc.png". The root
  // already ends in one.
  if (prefix != "/") prefix += "/";
  std::unique_lock guard(w.lock);
  w.finished.wait(guard, [&] {
    auto it = w.pending.lower_bound(prefix);
    return it == w.pending.end() || !it->first.starts_with(prefix);
  });
}

bool hasPendingWrite(const std::string& path) {
  Writer& w = writer();
  const std::string key = keyFor(path);
  std::lock_guard guard(w.lock);
  return w.pending.contains(key);
}

std::vector<std::string> pendingWritesIn(const std::string& folder) {
  Writer& w = writer();
  std::string prefix = keyFor(folder);
  if (prefix != "/") prefix += "/";
  std::vector<std::string> out;
  std::lock_guard guard(w.lock);
  for (auto it = w.pending.lower_bound(prefix);
       it != w.pending.end() && it->first.starts_with(prefix); ++it) {
    if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
  }
  return out;
}

void waitForAllWrites() {
  Writer& w = writer();
  std::unique_lock guard(w.lock);
  w.finished.wait(guard, [&] { return w.pending.empty(); });
}

size_t pendingWriteCount() {
  Writer& w = writer();
  std::lock_guard guard(w.lock);
  size_t n = 0;
  for (const auto& [key, count] : w.pending)
    n += static_cast<size_t>(count);
  return n;
}

// ---- FileOutputStream ----

FileOutputStream::FileOutputStream(std::string path, std::string tmp, int fd)
    : path_(std::move(path)), tmp_(std::move(tmp)), fd_(fd) {}

FileOutputStream::~FileOutputStream() {
  discard();
}

std::unique_ptr<FileOutputStream> FileOutputStream::open(const std::string& path,
                                                         std::string* error) {
  if (path.empty() || path.back() == '/') {
    fail(error, "no file name in " + path);
    return nullptr;
  }
  std::string tmp = temporaryPathFor(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    fail(error, errnoText("cannot create", tmp));
    return nullptr;
  }
  return std::unique_ptr<FileOutputStream>(new FileOutputStream(path, std::move(tmp), fd));
}

// Once a write has failed, ok_ stays false and later writes are refused, so close() cannot put a
// file with a gap in place.
bool FileOutputStream::write(std::span<const uint8_t> bytes) {
  if (!good()) return false;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      error_ = errnoText("cannot write", tmp_);
      ok_ = false;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool FileOutputStream::write(std::string_view text) {
  return write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The order matters: the contents are synced before the rename, so that after a crash the target
// name does not lead to unwritten data, and the folder is synced last. Whatever the outcome, the
// stream is finished afterwards.
bool FileOutputStream::close(std::string* error) {
  if (fd_ < 0) return fail(error, error_.empty() ? "stream already closed" : error_);
  if (!ok_) {
    const std::string why = error_;
    discard();
    return fail(error, why);
  }
  if (::fsync(fd_) != 0) {
    const std::string why = errnoText("cannot sync", tmp_);
    discard();
    return fail(error, why);
  }
  const int fd = fd_;
  // Cleared before the call because a descriptor is not to be closed twice, even when close
  // reports an error; the destructor then finds nothing to do.
  fd_ = -1;
  if (::close(fd) != 0) {
    const std::string why = errnoText("cannot close", tmp_);
    ::unlink(tmp_.c_str());
    return fail(error, why);
  }
  if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
    const std::string why = errnoText("cannot replace", path_);
    ::unlink(tmp_.c_str());
    return fail(error, why);
  }
  syncParent(path_);
  return true;
}

void FileOutputStream::discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(tmp_.c_str());
}

// ---- FileInputStream ----

FileInputStream::FileInputStream(std::string path, int fd, uint64_t size)
    : path_(std::move(path)), fd_(fd), size_(size) {}

FileInputStream::~FileInputStream() {
  close();
}

std::unique_ptr<FileInputStream> FileInputStream::open(const std::string& path,
                                                       std::string* error) {
  uint64_t size = 0;
  const int fd = openRegularFile(path, error, &size);
  if (fd < 0) return nullptr;
  return std::unique_ptr<FileInputStream>(new FileInputStream(path, fd, size));
}

// May return fewer bytes than asked before the end, so a short read does not mark it. An empty
// `out` gives 0 too.
long FileInputStream::read(std::span<uint8_t> out) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t r = ::read(fd_, out.data(), out.size());
    if (r < 0 && errno == EINTR) continue;
    return static_cast<long>(r);
  }
}

std::optional<std::vector<uint8_t>> FileInputStream::readAll(std::string* error) {
  std::vector<uint8_t> out;
  uint8_t buf[1 << 16];
  for (;;) {
    const long r = read(buf);
    if (r < 0) {
      fail(error, fd_ < 0 ? "stream closed" : errnoText("cannot read", path_));
      return std::nullopt;
    }
    if (r == 0) return out;
    out.insert(out.end(), buf, buf + r);
  }
}

void FileInputStream::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace cb
