/*
 * Finds asset files by paths that ignore case and may leave out the extension, and loads them as
 * bytes, textures or sprites. A path is normalised, looked up in an index of the root folder, and
 * the file found is read from disk. The index is built at the first lookup and kept until
 * refresh() or setRoot(), so files added in between are not found. lock_ guards the root, the
 * index and the texture cache; the methods ending in Locked need it already held.
 */
#include "platform/io/resources.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/text/ascii_case.h"

#ifndef CB_DEFAULT_ASSET_DIR
#define CB_DEFAULT_ASSET_DIR "assets"
#endif

namespace cb {
namespace fs = std::filesystem;

namespace {

// The order is the preference in rankFor: an earlier extension wins.
constexpr std::array<std::string_view, 3> kPictureExts = {"png", "jpg", "jpeg"};
constexpr std::array<std::string_view, 3> kDataExts = {"bytes", "txt", "json"};
constexpr int kMaxDepth = 16;  // guards against folder links that loop

// A dot in first place starts a name, not an extension: ".abc" is all stem. The result is a view
// into the argument and must not outlive it.
std::string_view stemOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}
std::string_view extOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

bool isPicture(std::string_view name) {
  const std::string e = asciiLower(extOf(name));
  return std::find(kPictureExts.begin(), kPictureExts.end(), e) != kPictureExts.end();
}

// Rank of a file for what the caller wants: lower is better.
int rankFor(std::string_view name, bool picture) {
  const std::string e = asciiLower(extOf(name));
  const auto& first = picture ? kPictureExts : kDataExts;
  for (size_t i = 0; i < first.size(); ++i)
    if (e == first[i]) return static_cast<int>(i);
  // Other extensions share the last rank, so they are still found when nothing better has the
  // stem. For a picture, cat.jpg ranks 1 and cat.json 3.
  return static_cast<int>(first.size());
}

// "/A//b/" -> "a/b" in lower case; nothing for paths that climb out of the root.
std::optional<std::string> normalise(std::string_view path) {
  std::string out;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = i;
    while (j < path.size() && path[j] != '/' && path[j] != '\\')
      ++j;
    const std::string_view part = path.substr(i, j - i);
    // Refused wherever it stands, even in "a/../b", which would stay inside the root.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += asciiLower(part);
    }
    i = j + 1;
  }
  return out;
}

// "a/b/c" gives "a/b" and "c". Without a slash the folder is "", the root's key in the index.
std::pair<std::string_view, std::string_view> splitLast(std::string_view p) {
  const size_t slash = p.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), p};
  return {p.substr(0, slash), p.substr(slash + 1)};
}

std::string defaultRoot() {
  char buf[4096];
  // readlink writes no closing zero, so the string below is built from the count n.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    const fs::path exe(std::string(buf, static_cast<size_t>(n)));
    // Beside the program in a build, or in the installed tree's share folder.
    for (const char* rel : {"../assets", "../share/coloring-book/assets"}) {
      // /opt/x/bin/app gives /opt/x/assets: the ".." is resolved in the text of the path.
      const fs::path assets = (exe.parent_path() / rel).lexically_normal();
      if (directoryExists(assets.string())) return assets.string();
    }
  }
  return CB_DEFAULT_ASSET_DIR;
}

}  // namespace

Resources::Resources() : root_(defaultRoot()) {}
Resources::Resources(std::string root) : root_(std::move(root)) {}

void Resources::setRoot(std::string dir) {
  std::lock_guard guard(lock_);
  // Paths are joined with "/", so trailing ones go; a root of just "/" stays.
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  root_ = std::move(dir);
  indexed_ = false;
  folders_.clear();
  // Cached textures are keyed by path relative to the root, so under a new root they could answer
  // for the wrong file.
  textures_.clear();
}

// The texture cache stays: a picture still held somewhere is answered from memory even if its file
// has changed.
void Resources::refresh() {
  std::lock_guard guard(lock_);
  indexed_ = false;
  folders_.clear();
}

void Resources::buildIndexLocked() {
  if (indexed_) return;
  // Set before the scan, so a missing root is not scanned again at each lookup, only after
  // refresh() or setRoot().
  indexed_ = true;
  folders_.clear();
  folders_[""] = Folder{};
  std::error_code ec;
  fs::recursive_directory_iterator it(root_,
                                      fs::directory_options::follow_directory_symlink |
                                          fs::directory_options::skip_permission_denied,
                                      ec);
  if (ec) return;  // no root: every lookup answers nothing
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    std::error_code typeEc;
    const std::string rel = e.path().lexically_relative(root_).generic_string();
    if (e.is_directory(typeEc)) {
      // Entries directly in the root have depth 0. A folder at depth 16 gets its own entry but is
      // not entered.
      if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
      // Leaves an existing entry alone, so "Art" does not wipe the files already gathered from
      // "art".
      folders_.try_emplace(asciiLower(rel));
      continue;
    }
    if (!e.is_regular_file(typeEc)) continue;
    std::string name = e.path().filename().string();
    if (isTemporaryFileName(name)) continue;
    // Folders that differ only in case share one entry.
    folders_[asciiLower(splitLast(rel).first)].files.push_back(File{std::move(name), rel});
  }
  for (auto& [key, f] : folders_) {
    // Sorting must come first: the two lookup tables store positions in this list.
    std::sort(f.files.begin(), f.files.end(),
              [](const File& a, const File& b) { return a.name < b.name; });
    for (size_t i = 0; i < f.files.size(); ++i) {
      f.byLower.emplace(asciiLower(f.files[i].name), i);
      f.byStem.emplace(asciiLower(stemOf(f.files[i].name)), i);
    }
  }
}

// Expects a normalised folder path. The pointer is good only while the lock is held, since a
// rebuild clears the folders.
const Resources::Folder* Resources::folderLocked(std::string_view lowerFolder) {
  buildIndexLocked();
  auto it = folders_.find(std::string(lowerFolder));
  return it == folders_.end() ? nullptr : &it->second;
}

// A full file name wins, whatever its kind. Otherwise the last part is taken as a stem and the
// best rank chosen: with cat.jpg, cat.png and cat.txt, "cat" gives cat.png as a picture and
// cat.txt as data. On equal rank the first one met stays.
std::optional<std::string> Resources::resolveLocked(std::string_view path, Want want) {
  const auto norm = normalise(path);
  if (!norm || norm->empty()) return std::nullopt;
  const auto [dir, name] = splitLast(*norm);
  const Folder* f = folderLocked(dir);
  if (!f) return std::nullopt;
  if (auto exact = f->byLower.find(std::string(name)); exact != f->byLower.end())
    return f->files[exact->second].rel;
  auto [from, to] = f->byStem.equal_range(std::string(name));
  const File* best = nullptr;
  int bestRank = 0;
  for (auto i = from; i != to; ++i) {
    const File& candidate = f->files[i->second];
    const int r = rankFor(candidate.name, want == Want::Picture);
    if (!best || r < bestRank) {
      best = &candidate;
      bestRank = r;
    }
  }
  if (!best) return std::nullopt;
  return best->rel;
}

std::optional<std::string> Resources::resolve(std::string_view path) {
  std::lock_guard guard(lock_);
  auto rel = resolveLocked(path, Want::Data);
  if (!rel) return std::nullopt;
  return root_ + "/" + *rel;
}

bool Resources::exists(std::string_view path) {
  std::lock_guard guard(lock_);
  return resolveLocked(path, Want::Data).has_value();
}

// The lock is held through the read, so the root cannot change between finding the file and
// opening it.
std::optional<std::vector<uint8_t>> Resources::bytes(std::string_view path) {
  std::lock_guard guard(lock_);
  const auto rel = resolveLocked(path, Want::Data);
  if (!rel) return std::nullopt;
  std::string err;
  auto data = readFile(root_ + "/" + *rel, &err);
  if (!data) logError("Resources: cannot read " + *rel + ": " + err);
  return data;
}

TexturePtr Resources::loadTextureLocked(const std::string& relPath, TextureFormat format) {
  // Each format of a picture has its own entry. Entries do not keep textures alive: once the last
  // holder lets go, the next call decodes again. A failed load is not remembered either and is
  // retried.
  auto& slot = textures_[{relPath, format}];
  if (TexturePtr cached = slot.lock()) return cached;
  std::string err;
  const auto data = readFile(root_ + "/" + relPath, &err);
  TexturePtr tex = data ? decodeImage(*data, format, &err) : nullptr;
  if (!tex) {
    logError("Resources: cannot load picture " + relPath + ": " + err);
    return nullptr;
  }
  tex->setName(std::string(stemOf(splitLast(relPath).second)));
  slot = tex;
  // Drop the entries of textures nobody holds any more, now and then.
  if (textures_.size() > 2 * liveAfterPrune_ + 64) {
    // The limit grows with what survived: if 100 entries were left last time, the next sweep comes
    // above 264. This keeps sweeps rare. The new texture is held by tex, so its entry survives.
    std::erase_if(textures_, [](const auto& e) { return e.second.expired(); });
    liveAfterPrune_ = textures_.size();
  }
  return tex;
}

TexturePtr Resources::texture(std::string_view path, TextureFormat format) {
  std::lock_guard guard(lock_);
  const auto rel = resolveLocked(path, Want::Picture);
  if (!rel) return nullptr;
  return loadTextureLocked(*rel, format);
}

TexturePtr Resources::textureOrWhite(std::string_view path) {
  TexturePtr t = texture(path);
  if (!t) {
    // Made anew at each call and not cached, so filling or changing it touches no other caller's
    // texture.
    t = Texture::create(1, 1);
    t->fill({255, 255, 255, 255});
  }
  return t;
}

SpritePtr Resources::sprite(std::string_view path, Vec2 pivot, float pixelsPerUnit) {
  TexturePtr tex = texture(path);
  if (!tex) return nullptr;
  return Sprite::create(tex, pivot, pixelsPerUnit, tex->name());
}

std::vector<SpritePtr> Resources::sheet(std::string_view path, Vec2 pivot, float pixelsPerUnit) {
  std::vector<SpritePtr> out;
  std::vector<TexturePtr> textures;
  {
    std::lock_guard guard(lock_);
    const auto norm = normalise(path);
    if (!norm) return out;
    // A folder wins over a picture of the same name, even if it holds no pictures. Its sprites
    // follow the byte order of the file names, so "10.png" comes before "2.png"; pictures that
    // fail to load are left out.
    if (const Folder* f = folderLocked(*norm)) {
      for (const File& file : f->files)
        if (isPicture(file.name))
          if (TexturePtr t = loadTextureLocked(file.rel, TextureFormat::RGBA32))
            textures.push_back(std::move(t));
    } else if (const auto rel = resolveLocked(*norm, Want::Picture)) {
      if (TexturePtr t = loadTextureLocked(*rel, TextureFormat::RGBA32)) textures.push_back(t);
    }
  }
  out.reserve(textures.size());
  for (TexturePtr& t : textures)
    out.push_back(Sprite::create(t, pivot, pixelsPerUnit, t->name()));
  return out;
}

std::vector<std::string> Resources::list(std::string_view folder) {
  std::lock_guard guard(lock_);
  std::vector<std::string> out;
  const auto norm = normalise(folder);
  if (!norm) return out;
  const Folder* f = folderLocked(*norm);
  if (!f) return out;
  for (const File& file : f->files)
    out.emplace_back(stemOf(file.name));
  // Cutting the extensions can change the order: "a-b.png" sorts before "a.png", but "a" before
  // "a-b". Sorting again also brings equal stems together for unique, so cat.png and cat.json give
  // one "cat".
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TexturePtr Resources::texture1x1(TextureFormat format) {
  return Texture::create(1, 1, format);
}

Resources& resources() {
  // Built at the first call, which is when the default root is looked for.
  static Resources r;
  return r;
}

}  // namespace cb
