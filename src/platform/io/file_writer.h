// Files written off the calling thread, and file streams that replace a file as a whole.
//
// One writer thread takes the jobs in the order they were queued, so of two writes to one
// file the later call wins. Every file lands through writeFileAtomic: a crash at any moment
// leaves the old file or the new one. Readers that need a file at once wait for its pending
// writes first; the app waits for all of them before it exits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cb {

// Makes the bytes on the writer thread (for work that should not hold up the caller, such as
// compression) and writes them atomically to `path`. Nothing from `produce` means nothing to
// write. `done`, when given, runs on the writer thread with the outcome and the reason of a
// failure. Returns at once.
using ProduceBytes = std::function<std::optional<std::vector<uint8_t>>(std::string* error)>;
using WriteDone = std::function<void(bool ok, const std::string& error)>;
void writeFileInBackground(std::string path, ProduceBytes produce, WriteDone done = {});
// As writeFileInBackground for a staged file of a set (writeStagedFile): a new file written in
// place and synced, its name left to the set's commit.
void writeStagedFileInBackground(std::string path, ProduceBytes produce, WriteDone done = {});
// Runs `task` on the writer thread after the jobs queued before it. It counts as a pending
// write of `path` until it returns, so the waits below wait for it too (work that puts files
// in place there, for example).
void runInBackground(std::string path, std::function<void()> task);

// Blocks until every write queued for this file (before the call) is on disk or has failed.
void waitForPendingWrite(const std::string& path);
// The same for every file inside this folder, at any depth.
void waitForPendingWritesIn(const std::string& folder);
// True while a write of this file is queued or running: the file will be there (unless that
// write fails), so callers can answer without waiting for it.
bool hasPendingWrite(const std::string& path);
// Full paths of the files directly in this folder that have a write queued or running.
std::vector<std::string> pendingWritesIn(const std::string& folder);
// Blocks until the queue is empty.
void waitForAllWrites();
// Writes queued and not yet finished (for tests and diagnostics).
size_t pendingWriteCount();

// A file being written: the bytes go to a temporary file next to it and replace the target
// only when close() succeeds. Dropped without close(), the target is left as it was.
class FileOutputStream {
 public:
  // Nothing when the temporary file cannot be created; `error` says why.
  static std::unique_ptr<FileOutputStream> open(const std::string& path,
                                                std::string* error = nullptr);
  ~FileOutputStream();
  FileOutputStream(const FileOutputStream&) = delete;
  FileOutputStream& operator=(const FileOutputStream&) = delete;

  bool write(std::span<const uint8_t> bytes);
  bool write(std::string_view text);
  // Syncs and renames over the target; false (target untouched) after any failed write.
  bool close(std::string* error = nullptr);
  bool good() const { return fd_ >= 0 && ok_; }
  const std::string& path() const { return path_; }

 private:
  FileOutputStream(std::string path, std::string tmp, int fd);
  void discard();

  std::string path_, tmp_;
  int fd_ = -1;
  bool ok_ = true;
  std::string error_;
};

// A file opened for reading.
class FileInputStream {
 public:
  static std::unique_ptr<FileInputStream> open(const std::string& path,
                                               std::string* error = nullptr);
  ~FileInputStream();
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  // Up to out.size() bytes; 0 at the end; -1 on failure.
  long read(std::span<uint8_t> out);
  // The rest of the file.
  std::optional<std::vector<uint8_t>> readAll(std::string* error = nullptr);
  uint64_t size() const { return size_; }
  void close();

 private:
  FileInputStream(std::string path, int fd, uint64_t size);

  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace cb
