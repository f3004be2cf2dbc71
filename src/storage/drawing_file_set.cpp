#include "storage/drawing_file_set.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "storage/veltro_io.h"

namespace cb {

namespace {
// "a/b/c.raw" gives "c.raw"; a path without a slash is returned whole.
std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

struct DrawingFileSet::Shared {
  std::mutex lock;
  struct Staged {
    std::string temporary, target;  // full paths
  };
  std::vector<Staged> staged;
  int running = 0;  // background writes not finished
  bool failed = false;
  std::string error;
  bool commitAsked = false, finished = false;
  std::vector<std::string> obsolete;  // full paths
  Outcomes later;
  std::string name;

  // Keeps the first reason, so a later failure does not replace the one that gets reported.
  void fail(const std::string& why) {
    if (!failed) error = why;
    failed = true;
  }

  // Called with the lock held, once every write is done. The list of the moves is written
  // first: a process that ends half-way through them leaves it for the next run to finish.
  // Each staged file was synced as it was written; the folder is synced twice for all of them:
  // with the list (the staged names and the list are durable before a move), and after the
  // moves (they are durable before the list goes).
  bool commitNow() {
    finished = true;
    if (failed) {
      dropStaged();
      return false;
    }
    std::string journal;
    for (const Staged& st : staged)
      journal += baseName(st.temporary) + "\t" + baseName(st.target) + "\n";
    for (const std::string& path : obsolete)
      journal += "-\t" + baseName(path) + "\n";
    const std::string journalPath = VeltroIO::fullPath(name + std::string(kJournalSuffix));
    std::string why;
    if (!writeFileAtomic(journalPath, journal, &why)) {
      logError("VeltroIO: Error writing file: " + journalPath);
      logError("VeltroIO: Error writing file msg: " + why);
      fail(why);
      dropStaged();
      return false;
    }
    for (const Staged& st : staged)
      if (!renameFile(st.temporary, st.target, &why)) logError("SaveLoad: " + why);
    staged.clear();
    for (const std::string& path : obsolete)
      if (!deleteFile(path, &why)) logError("SaveLoad: cannot delete " + path + ": " + why);
    syncFolder(folderOf(journalPath));
    deleteFile(journalPath);
    return true;
  }

  // Deletes temporaries only, never targets. Results are ignored because a failed background write
  // is staged too and may have left no file.
  void dropStaged() {
    for (const Staged& s : staged)
      deleteFile(s.temporary);
    staged.clear();
  }
};

DrawingFileSet::DrawingFileSet(std::string name)
    : name_(std::move(name)), shared_(std::make_shared<Shared>()) {
  shared_->name = name_;
}

DrawingFileSet::~DrawingFileSet() {
  std::lock_guard guard(shared_->lock);
  // Never committed: what was written stays out of the drawing.
  if (!shared_->commitAsked) {
    // With writes still running, the temporaries cannot be dropped yet. Marking the set failed and
    // commitAsked makes the last callback enter commitNow, which then deletes them instead of
    // moving them.
    shared_->failed = true;
    if (shared_->running == 0) shared_->dropStaged();
    shared_->commitAsked = true;
  }
}

bool DrawingFileSet::Write(std::string_view suffix, std::span<const uint8_t> bytes) {
  const std::string relative = name_ + std::string(suffix);
  const std::string target = VeltroIO::fullPath(relative);
  const std::string temporary = temporaryPathFor(target);
  std::string why;
  bool ok = false;
  if (VeltroIO::WriteFails(relative))
    why = "no space left on the device";
  else
    ok = writeStagedFile(temporary, bytes, &why);
  std::lock_guard guard(shared_->lock);
  if (!ok) {
    logError("VeltroIO: Error writing file: " + target);
    logError("VeltroIO: Error writing file msg: " + why);
    shared_->fail(why);
    return false;
  }
  shared_->staged.push_back({temporary, target});
  return true;
}

bool DrawingFileSet::Write(std::string_view suffix, std::string_view text) {
  return Write(
      suffix, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void DrawingFileSet::WriteRawInBackground(std::string_view suffix, const Texture& texture) {
  log("VeltroIO: SaveTextureBinary: height " + std::to_string(texture.height()) + ", width " +
      std::to_string(texture.width()) + ", " + std::to_string(texture.data().size()) + " bytes");
  // The record is filled on the calling thread and moved into the job, which therefore never
  // touches the texture.
  VeltroIO::RawTexture record;
  record.TextureRaw = texture.data();
  record.Height = texture.height();
  record.Width = texture.width();
  record.RawTextureFormat = VeltroIO::formatCode(texture.format());
  WriteInBackground(suffix,
                    [record = std::move(record)](
                        std::string* error) mutable -> std::optional<std::vector<uint8_t>> {
                      std::vector<uint8_t> bytes =
                          VeltroIO::encodeRawFile(std::move(record), true, error);
                      // An empty result counts as a failed encoding and is passed on as nothing,
                      // which fails the set.
                      if (bytes.empty()) return std::nullopt;
                      return bytes;
                    });
}

void DrawingFileSet::WriteInBackground(std::string_view suffix, ProduceBytes produce) {
  const std::string relative = name_ + std::string(suffix);
  const std::string target = VeltroIO::fullPath(relative);
  std::string temporary = temporaryPathFor(target);
  {
    std::lock_guard guard(shared_->lock);
    ++shared_->running;
    shared_->staged.push_back({temporary, target});
  }
  auto checked = [produce = std::move(produce),
                  relative](std::string* error) -> std::optional<std::vector<uint8_t>> {
    if (VeltroIO::WriteFails(relative)) {
      *error = "no space left on the device";
      return std::nullopt;
    }
    if (!produce) return std::nullopt;
    return produce(error);
  };
  auto done = [shared = shared_, target](bool ok, const std::string& error) {
    std::lock_guard guard(shared->lock);
    if (!ok) {
      logError("VeltroIO: Error writing file: " + target);
      logError("VeltroIO: Error writing file msg: " + error);
      shared->fail(error);
    }
    if (--shared->running > 0 || !shared->commitAsked || shared->finished) return;
    const bool committed = shared->commitNow();
    if (shared->later) shared->later->post({shared->name, committed, shared->error});
  };
  writeStagedFileInBackground(std::move(temporary), std::move(checked), std::move(done));
}

void DrawingFileSet::CommitInBackground(const std::vector<std::string>& obsolete, Outcomes later) {
  std::lock_guard guard(shared_->lock);
  shared_->commitAsked = true;
  for (const std::string& suffix : obsolete)
    shared_->obsolete.push_back(VeltroIO::fullPath(name_ + suffix));
  shared_->later = std::move(later);
  // The last write still running puts the files in place when it ends.
  if (shared_->running > 0) return;
  runInBackground(VeltroIO::fullPath(name_ + std::string(kJournalSuffix)), [shared = shared_] {
    std::lock_guard g(shared->lock);
    if (shared->finished) return;
    const bool committed = shared->commitNow();
    if (shared->later) shared->later->post({shared->name, committed, shared->error});
  });
}

bool DrawingFileSet::Commit(const std::vector<std::string>& obsolete, Outcomes later) {
  std::lock_guard guard(shared_->lock);
  shared_->commitAsked = true;
  for (const std::string& suffix : obsolete)
    shared_->obsolete.push_back(VeltroIO::fullPath(name_ + suffix));
  if (shared_->running > 0) {
    // A failure known now is answered now, and not told again when the last write ends.
    if (shared_->failed) return false;
    shared_->later = std::move(later);
    return true;
  }
  return shared_->commitNow();
}

void DrawingFileSet::Recover(std::string_view folder) {
  // A commit of this run may still be on the writer thread with its journal on disk; replaying
  // that one would interfere with its moves.
  VeltroIO::WaitForPendingWrites(folder);
  const std::string full =
      folder.empty() ? VeltroIO::AppRootDevicePath() : VeltroIO::fullPath(folder);
  const auto names = listDirectory(full);
  if (!names) return;
  for (const std::string& n : *names) {
    if (!n.ends_with(kJournalSuffix)) continue;
    const std::string journalPath = full + "/" + n;
    const auto bytes = readFile(journalPath);
    if (!bytes) continue;
    const std::string text(bytes->begin(), bytes->end());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // A last line without a newline still counts as a line.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string from = line.substr(0, tab), to = line.substr(tab + 1);
      // Only names of this folder: a damaged list must not reach anywhere else.
      if (to.empty() || to.find('/') != std::string::npos || from.find('/') != std::string::npos)
        continue;
      if (from == "-") {
        deleteFile(full + "/" + to);
      } else if (isTemporaryFileName(from) && fileExists(full + "/" + from)) {
        moveFile(full + "/" + from, full + "/" + to);
      }
    }
    // Deleted after its lines are handled, so a Recover that is itself cut short can start over.
    deleteFile(journalPath);
    log("SaveLoad: finished the interrupted save of " + folderOf(journalPath) + "/" +
        n.substr(0, n.size() - kJournalSuffix.size()));
  }
}

void DrawingFileSet::TidyAtStart(FileTime started) {
  int removed = 0;
  for (std::string_view folder :
       {"", "clear", "mystery", "coloredMandala", "createdMandala", "myPages", "tempshare"}) {
    if (!folder.empty() && !VeltroIO::DirectoryExists(folder)) continue;
    // The temporary files an interrupted save names are its new files: they go in place first.
    Recover(folder);
    removed += removeStaleTemporaryFiles(
        folder.empty() ? VeltroIO::AppRootDevicePath() : VeltroIO::fullPath(folder), started);
  }
  // The share pictures live in the cache (in the data folder for runs before it did).
  if (const std::string share = cacheDirectory() + "/tempshare";
      share != VeltroIO::fullPath("tempshare") && directoryExists(share))
    removed += removeStaleTemporaryFiles(share, started);
  if (removed > 0)
    log("SaveLoad: removed " + std::to_string(removed) + " unfinished files of earlier runs");
}

void DrawingFileSet::Discard() {
  std::lock_guard guard(shared_->lock);
  // While writes are running, the files are left to the last callback, which finds the set failed
  // and drops them.
  shared_->failed = true;
  shared_->commitAsked = true;
  if (shared_->running == 0) {
    shared_->finished = true;
    shared_->dropStaged();
  }
}

}  // namespace cb
