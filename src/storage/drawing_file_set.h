// The new files of one save of a drawing, written beside the drawing's current files under
// temporary names and put in their place together once every one of them is written. A save
// that fails anywhere leaves the files of the earlier save exactly as they were.
//
// Pixel files may be written on the writer thread. The files then take their place on that
// thread, after the last of them; the outcome reaches the caller through `Outcome`.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/mailbox.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"

namespace cb {

class DrawingFileSet {
 public:
  struct Outcome {
    std::string name;
    bool ok = false;
    std::string error;
  };
  using Outcomes = std::shared_ptr<Mailbox<Outcome>>;

  // `name` is the drawing's path below the data directory, without suffix.
  explicit DrawingFileSet(std::string name);
  ~DrawingFileSet();
  DrawingFileSet(const DrawingFileSet&) = delete;
  DrawingFileSet& operator=(const DrawingFileSet&) = delete;

  const std::string& Name() const { return name_; }
  // name + suffix, written now. False (with a log line) when it cannot be written.
  bool Write(std::string_view suffix, std::span<const uint8_t> bytes);
  bool Write(std::string_view suffix, std::string_view text);
  // name + suffix as a compressed ".raw" file; the pixels are copied now, packed and written
  // on the writer thread.
  void WriteRawInBackground(std::string_view suffix, const Texture& texture);
  // name + suffix with the bytes that `produce` makes on the writer thread (encoding,
  // compression); nothing from it fails the set.
  void WriteInBackground(std::string_view suffix, ProduceBytes produce);
  // Puts every file written above in its place, then deletes name + each suffix of
  // `obsolete`. When no write is still running this happens now, and the answer is the
  // outcome. Otherwise it happens on the writer thread after the last write, the answer is
  // true, and the outcome is posted to `later`. Any failed write fails the commit and leaves
  // the drawing's files untouched.
  bool Commit(const std::vector<std::string>& obsolete, Outcomes later);
  // The same, always on the writer thread, so the caller does no file work; the outcome is
  // always posted to `later`.
  void CommitInBackground(const std::vector<std::string>& obsolete, Outcomes later);
  // Drops the files written so far; the drawing's files stay as they were.
  void Discard();
  // Finishes the saves in this folder that a process ended in the middle of putting their
  // files in place (their list of moves is still there).
  static void Recover(std::string_view folder);
  // At the start of a run, in the data directory and each folder below it that holds
  // drawings or pictures: finishes interrupted saves, then deletes the temporary files that
  // earlier runs left (written before `started` by a process that is gone).
  static void TidyAtStart(FileTime started);
  static constexpr std::string_view kJournalSuffix = ".saving";

 private:
  struct Shared;
  std::string name_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace cb
