// The app's data directory and the file helpers the storage layer builds on. Paths are plain
// strings; relative ones are taken as they stand (callers join them to dataDirectory()).
//
// No function throws. The ones that can fail answer false or nothing and, when `error` is
// given, put the reason there so the caller can write its own log line.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// The app's persistent data directory, without a trailing "/". Default
// $XDG_DATA_HOME/coloring-book, else ~/.local/share/coloring-book. Created on first use.
std::string dataDirectory();
// For --data DIR: made absolute; created when next asked for. "" goes back to the default.
void setDataDirectory(std::string_view dir);
// Where the app keeps files it can make again (the share pictures), without a trailing "/".
// Default $XDG_CACHE_HOME/coloring-book, else ~/.cache/coloring-book; after --data DIR it is
// DIR, so such a run keeps all its files in one folder. Created on each call.
std::string cacheDirectory();

// Names the atomic writer gives its temporary files: ".~" ... ".partial". Listings skip them.
bool isTemporaryFileName(std::string_view name);
// A fresh temporary path next to `path`, as the atomic writer uses.
std::string temporaryPathFor(const std::string& path);

bool fileExists(const std::string& path);  // a regular file (or a link to one)
bool directoryExists(const std::string& path);

// Opens a regular file for reading, at once whatever the path names (a named pipe or a device
// is refused, not waited on). The descriptor, or -1; `size` gets the file's length.
int openRegularFile(const std::string& path, std::string* error = nullptr,
                    uint64_t* size = nullptr);

std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* error = nullptr);

// Replaces the file as a whole: the bytes go to a temporary file in the same folder, are
// synced, and the temporary file is renamed over the old one, so a crash at any moment leaves
// the old content or the new, never a mix. The folder must exist.
bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);
bool writeFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// Writes a file that is not there yet, whole or not at all: false, with `taken` set, when a
// file of that name exists (it is left as it was).
bool writeNewFile(const std::string& path, std::span<const uint8_t> bytes,
                  std::string* error = nullptr, bool* taken = nullptr);

// Creates an empty file that is not there yet, as a claim on its name between writers; false,
// with `taken` set, when a file of that name exists. Nothing is synced: a claim lost in a crash
// guards nothing any more.
bool claimFileName(const std::string& path, std::string* error = nullptr, bool* taken = nullptr);

// Writes a file that is not there yet in place and syncs its bytes, but not its name: for the
// staged files of a set whose commit syncs their folder once for all of them. False, with
// nothing left behind, when it cannot.
bool writeStagedFile(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);

// Copies by reading the source whole and writing the target atomically.
bool copyFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// Renames a file or folder (within one file system).
bool moveFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// As moveFile, without syncing the folder: the caller syncs it once after several renames.
bool renameFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// Makes the renames and the new names in the folder durable.
void syncFolder(const std::string& dir);

// Creates the folder and missing parents; true at once when it exists.
bool createDirectories(const std::string& path, std::string* error = nullptr);

// Deletes a file; a file that is not there also answers true. Folders are refused.
bool deleteFile(const std::string& path, std::string* error = nullptr);

enum class ListKind { Files, Directories, All };
// Bare names of the entries directly in the folder, sorted by byte order, without the
// atomic writer's temporary files. Nothing when the folder cannot be read.
std::optional<std::vector<std::string>> listDirectory(const std::string& path,
                                                      ListKind kind = ListKind::Files,
                                                      std::string* error = nullptr);

// Wildcard match of a whole name: "*" any run, "?" one character. An empty pattern matches all.
bool matchesWildcard(std::string_view name, std::string_view pattern);

using FileTime = std::chrono::system_clock::time_point;
std::optional<FileTime> lastWriteTime(const std::string& path, std::string* error = nullptr);

// When this process started (taken as the program loads).
FileTime processStartTime();
// Deletes the atomic writer's temporary files in the folder that were last written before
// `before` and whose writing process is gone or is this one: a process that ended in the
// middle of a write leaves them. The number deleted.
int removeStaleTemporaryFiles(const std::string& folder, FileTime before);

}  // namespace cb
