/*
 * Reads and writes files by paths relative to the data directory, and converts pictures between
 * textures, the ".raw" record and PNG or JPEG. SaveTextureBinary hands encoding and writing to a
 * background queue. Direct reads, writes, deletes and time queries therefore wait for a queued
 * write of the same file first, while Exists and GetFileList count queued files as present.
 * Loading settles on an existing extension, then goes through decodeRawFile and textureFromRaw or
 * through the image decoder.
 */
#include "storage/veltro_io.h"

#include <zstd.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"

namespace cb {

namespace {

// The fastest of zstd's standard levels; the frame header records the inflated length.
constexpr int kCompressionLevel = 1;

// Unlike std::isspace, this does not depend on the locale and takes negative char values.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A null `error` drops the message, so callers that want only the outcome can leave it out.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string withExtension(const std::string& base, std::string_view ext) {
  return base + std::string(ext);
}

std::optional<std::vector<uint8_t>> compressPixels(std::span<const uint8_t> plain,
                                                   std::string* error) {
  // ZSTD_compressBound gives the worst case for a single-pass compression, so pixels that do not
  // shrink still fit. The buffer is cut to the real length once that is known.
  std::vector<uint8_t> out(ZSTD_compressBound(plain.size()));
  const size_t n =
      ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), kCompressionLevel);
  if (ZSTD_isError(n)) {
    fail(error, std::string("compression failed: ") + ZSTD_getErrorName(n));
    return std::nullopt;
  }
  out.resize(n);
  return out;
}

// Inflates to exactly `expected` bytes; a frame that claims any other length is refused
// before anything is allocated for it.
std::optional<std::vector<uint8_t>> inflatePixels(std::span<const uint8_t> packed, size_t expected,
                                                  std::string* error) {
  // This reads the frame header alone and inflates nothing. The two special values are the largest
  // an unsigned long long can hold, so they are sorted out first to give a message that fits
  // instead of a nonsensical length.
  const unsigned long long declared = ZSTD_getFrameContentSize(packed.data(), packed.size());
  if (declared == ZSTD_CONTENTSIZE_ERROR) {
    fail(error, "the compressed pixels are not a zstd frame");
    return std::nullopt;
  }
  if (declared == ZSTD_CONTENTSIZE_UNKNOWN) {
    fail(error, "the compressed pixels do not state their length");
    return std::nullopt;
  }
  if (declared != expected) {
    fail(error, "the compressed pixels inflate to " + std::to_string(declared) +
                    " bytes, the size needs " + std::to_string(expected));
    return std::nullopt;
  }
  std::vector<uint8_t> out(expected);
  const size_t n = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
  if (ZSTD_isError(n)) {
    fail(error, std::string("decompression failed: ") + ZSTD_getErrorName(n));
    return std::nullopt;
  }
  // The header's length is only a claim; the count really produced has to agree too, or the tail
  // of `out` would pass as zero pixels.
  if (n != expected) {
    fail(error, "the compressed pixels are cut short");
    return std::nullopt;
  }
  return out;
}

// Width × height × bytes per pixel, or nothing when the size is not a picture's.
std::optional<size_t> pixelByteCount(const VeltroIO::RawTexture& r, std::string* error) {
  const int bpp = VeltroIO::bytesPerPixelOfCode(r.RawTextureFormat);
  if (bpp == 0) {
    fail(error, "unknown pixel format code " + std::to_string(r.RawTextureFormat));
    return std::nullopt;
  }
  if (r.Width <= 0 || r.Height <= 0) {
    fail(error, "bad size " + std::to_string(r.Width) + " x " + std::to_string(r.Height));
    return std::nullopt;
  }
  // Checked before anything is allocated: a few kilobytes of packed pixels can claim a gigabyte.
  if (r.Width > VeltroIO::kMaxRawSide || r.Height > VeltroIO::kMaxRawSide) {
    fail(error, "the picture is " + std::to_string(r.Width) + " x " + std::to_string(r.Height) +
                    ", larger than the limit of " + std::to_string(VeltroIO::kMaxRawSide) + " x " +
                    std::to_string(VeltroIO::kMaxRawSide));
    return std::nullopt;
  }
  // Each factor is widened before multiplying, so the product is not computed in int. A 640 x 480
  // picture in RGB24 needs 640 * 480 * 3 = 921600 bytes.
  return static_cast<size_t>(r.Width) * static_cast<size_t>(r.Height) * static_cast<size_t>(bpp);
}

// The extension ImportImageToTexture and GetValidatedExistingImageFileName settle on.
std::optional<std::string> pickExisting(const std::string& base, VeltroIO::ImageEncoding enc) {
  using E = VeltroIO::ImageEncoding;
  auto tryExt = [&](std::string_view ext) -> std::optional<std::string> {
    std::string name = withExtension(base, ext);
    if (VeltroIO::Exists(name)) return name;
    return std::nullopt;
  };
  // When several files share the base name, Any takes the raw file before the JPEG and the JPEG
  // before the PNG. The other encodings look for their own extension only, and Unknown finds
  // nothing. Since Exists counts queued writes, a raw file still being written can be picked as
  // well.
  switch (enc) {
    case E::Any:
      if (auto n = tryExt(VeltroIO::FILE_EXTENSION_RAW)) return n;
      if (auto n = tryExt(VeltroIO::FILE_EXTENSION_JPG)) return n;
      return tryExt(VeltroIO::FILE_EXTENSION_PNG);
    case E::PNG:
      return tryExt(VeltroIO::FILE_EXTENSION_PNG);
    case E::JPG:
      return tryExt(VeltroIO::FILE_EXTENSION_JPG);
    case E::RAW:
      return tryExt(VeltroIO::FILE_EXTENSION_RAW);
    case E::Unknown:
      break;
  }
  return std::nullopt;
}

// The write-fault hook with the mutex that guards it; the background jobs of SaveTextureBinary ask
// the hook too, so access to it has to be locked.
struct FaultSlot {
  std::mutex lock;
  VeltroIO::WriteFault fault;
};
FaultSlot& faultSlot() {
  // Built at the first call, which C++ makes thread-safe, so the slot is ready even for a caller
  // that runs during static initialization.
  static FaultSlot slot;
  return slot;
}

}  // namespace

// An empty function switches the hook off again, as WriteFails then answers false.
void VeltroIO::SetWriteFault(WriteFault fault) {
  FaultSlot& s = faultSlot();
  std::lock_guard guard(s.lock);
  s.fault = std::move(fault);
}

// The hook runs with the lock held, so it must not call SetWriteFault or anything that asks
// WriteFails: std::mutex cannot be locked twice by one thread. It is given the path as the caller
// wrote it, not the full path.
bool VeltroIO::WriteFails(std::string_view filePath) {
  FaultSlot& s = faultSlot();
  std::lock_guard guard(s.lock);
  return s.fault && s.fault(filePath);
}

// ---- paths ----

std::string VeltroIO::AppRootDevicePath() {
  return dataDirectory();
}

// Blanks at both ends go first, then the slashes at the end, so " clear// " becomes "clear". A
// leading slash stays, which keeps an absolute root absolute; a lone "/" becomes empty.
std::string VeltroIO::StripAndTrimDirectory(std::string_view path) {
  size_t b = 0, e = path.size();
  while (b < e && isBlank(path[b]))
    ++b;
  while (e > b && isBlank(path[e - 1]))
    --e;
  while (e > b && path[e - 1] == '/')
    --e;
  return std::string(path.substr(b, e - b));
}

// A part that is not given is skipped, but a given empty one still adds its slash: "data" with ""
// makes "data/". Each part is trimmed by itself before it is joined.
std::string VeltroIO::GetCombinedPath(Part fileOrFoldername1, Part fileOrFoldername2,
                                      Part fileOrFoldername3, Part fileOrFoldername4,
                                      Part fileOrFoldername5) {
  std::string out = fileOrFoldername1 && !fileOrFoldername1->empty()
                        ? StripAndTrimDirectory(*fileOrFoldername1)
                        : std::string();
  for (const Part& p :
       {fileOrFoldername2, fileOrFoldername3, fileOrFoldername4, fileOrFoldername5}) {
    if (!p) continue;
    out += "/";
    out += StripAndTrimDirectory(*p);
  }
  return out;
}

// Only a last dot with at most three characters after it counts as an extension: "a/b.png" becomes
// "a/b", while "photo.jpeg" has five characters from the dot on and comes back unchanged.
std::string VeltroIO::RemoveExtensionFromFilePath(std::string_view filePath) {
  const size_t d = filePath.rfind('.');
  if (d == std::string_view::npos || filePath.size() - d > 4) return std::string(filePath);
  return std::string(filePath.substr(0, d));
}

// The call that queues a write and the calls that wait for it both build their path here, so one
// relative name leads them to the same queued file.
std::string VeltroIO::fullPath(std::string_view path) {
  return GetCombinedPath(AppRootDevicePath(), path);
}

// ---- files ----

bool VeltroIO::DirectoryExists(std::string_view path) {
  const std::string full = fullPath(path);
  try {
    return directoryExists(full);
  } catch (const std::exception& e) {
    logError("VeltroIO: Error checking if Directory exists: " + full);
    logError(std::string("VeltroIO: Error checking if Directory exists msg: ") + e.what());
    return false;
  }
}

bool VeltroIO::CreateDirectory(std::string_view path) {
  // The error text is filled by the platform call and goes to the log alone; the caller learns
  // only that it failed.
  const std::string full = fullPath(path);
  std::string err;
  if (createDirectories(full, &err)) return true;
  logError("VeltroIO: Failed creating the folder: " + full);
  logError("VeltroIO: Failed creating the folder msg: " + err);
  return false;
}

std::optional<std::vector<std::string>> VeltroIO::GetFileList(std::string_view folderPath,
                                                              std::string_view searchPattern) {
  const std::string full = fullPath(folderPath);
  std::string err;
  auto names = listDirectory(full, ListKind::Files, &err);
  // A folder that cannot be listed gives nothing, which callers can tell from the empty list of a
  // folder where no name fits the pattern.
  if (!names) {
    logError("VeltroIO: Error getting filelist from: " + std::string(folderPath));
    logError("VeltroIO: Error getting filelist from msg: " + err);
    return std::nullopt;
  }
  // Files still being written are listed as they will be, without waiting for them.
  for (const std::string& pending : pendingWritesIn(full))
    names->push_back(pending.substr(pending.rfind('/') + 1));
  // A file being overwritten is both on the disk and in the queue. Sorting brings its two equal
  // names together, which std::unique needs to drop one, and also fixes the order of the result.
  std::sort(names->begin(), names->end());
  names->erase(std::unique(names->begin(), names->end()), names->end());
  std::vector<std::string> out;
  for (std::string& n : *names)
    if (matchesWildcard(n, searchPattern)) out.push_back(std::move(n));
  return out;
}

// For a queued file the answer is a forecast: the write can still fail afterwards, so a reader
// must be ready for a file that turns out not to be there.
bool VeltroIO::Exists(std::string_view filePath) {
  const std::string full = fullPath(filePath);
  try {
    // A file whose write is queued is answered as it will be, without waiting for the write.
    return hasPendingWrite(full) || fileExists(full);
  } catch (const std::exception& e) {
    logError(std::string("VeltroIO: File not found:") + e.what());
    return false;
  }
}

FileTime VeltroIO::GetLastWriteTime(std::string_view path) {
  const std::string full = fullPath(path);
  // Without the wait, a file being overwritten would answer with the time of its previous content.
  waitForPendingWrite(full);
  if (auto t = lastWriteTime(full)) return *t;
  logError("VeltroIO: Error getting the lastWriteFile time of: " + full);
  // The smallest time stands for failure, so such a file compares as older than any with a later
  // time.
  return FileTime::min();
}

bool VeltroIO::Delete(std::string_view path) {
  const std::string full = fullPath(path);
  // A write still queued would bring the file back after the delete.
  waitForPendingWrite(full);
  std::string err;
  if (deleteFile(full, &err)) return true;
  logError("VeltroIO: Deleting file failed: " + full);
  logError("VeltroIO: Deleting file failed msg: " + err);
  return false;
}

bool VeltroIO::WriteBytes(std::string_view path, std::span<const uint8_t> content) {
  const std::string full = fullPath(path);
  // An older write of this file still in the queue could otherwise land after this one and replace
  // the newer bytes.
  waitForPendingWrite(full);
  std::string err;
  // A fault from the hook takes the place of the write: writeFileAtomic is not called, and
  // whatever is on the disk stays as it was.
  if (WriteFails(path)) {
    err = "no space left on the device";
  } else if (writeFileAtomic(full, content, &err)) {
    return true;
  }
  logError("VeltroIO: Error writing file: " + full);
  logError("VeltroIO: Error writing file msg: " + err);
  return false;
}

std::optional<std::vector<uint8_t>> VeltroIO::ReadBytes(std::string_view path) {
  const std::string full = fullPath(path);
  // Waiting first means the bytes are those of the latest save and not of the one before it.
  waitForPendingWrite(full);
  std::string err;
  auto bytes = readFile(full, &err);
  if (bytes) return bytes;
  logError("VeltroIO: Error reading file: " + full);
  logError("VeltroIO: Error reading file msg: " + err);
  return std::nullopt;
}

std::unique_ptr<FileOutputStream> VeltroIO::CreateFileStream(std::string_view path) {
  log("VeltroIO: CreateFileStream: " + std::string(path));
  const std::string full = fullPath(path);
  waitForPendingWrite(full);
  std::string err;
  auto stream = WriteFails(path) ? nullptr : FileOutputStream::open(full, &err);
  if (stream) return stream;
  // When the hook refuses the write, open is not called and `err` is still empty; that is what
  // selects this message.
  if (err.empty()) err = "no space left on the device";
  logError("VeltroIO: Error creating filestream: " + std::string(path));
  logError("VeltroIO: Error creating filestream msg: " + err);
  return nullptr;
}

std::unique_ptr<FileInputStream> VeltroIO::ReadFileStream(std::string_view path) {
  const std::string full = fullPath(path);
  waitForPendingWrite(full);
  // A missing file is an ordinary answer here and is not logged; only an existing file that will
  // not open is. ReadBytes, by contrast, logs every failed read.
  if (!fileExists(full)) return nullptr;
  std::string err;
  auto stream = FileInputStream::open(full, &err);
  if (stream) return stream;
  logError("VeltroIO: Error reading file: " + full);
  logError("VeltroIO: Error reading file msg: " + err);
  return nullptr;
}

void VeltroIO::WaitForPendingWrites(std::string_view folderPath) {
  // fullPath("") would give the root with a slash at its end, so an empty folder name passes the
  // root path as it is.
  waitForPendingWritesIn(folderPath.empty() ? AppRootDevicePath() : fullPath(folderPath));
}

// ---- the ".raw" format ----

int32_t VeltroIO::formatCode(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
      return kFormatAlpha8;
    case TextureFormat::RGB24:
      return kFormatRGB24;
    case TextureFormat::RGBA32:
      return kFormatRGBA32;
    case TextureFormat::ARGB32:
      return kFormatARGB32;
  }
  // Reached only by a value outside the enum, since each format above has its own case.
  return 0;
}

std::optional<TextureFormat> VeltroIO::textureFormatFromCode(int32_t code) {
  switch (code) {
    case kFormatAlpha8:
      return TextureFormat::Alpha8;
    case kFormatRGB24:
      return TextureFormat::RGB24;
    case kFormatRGBA32:
      return TextureFormat::RGBA32;
    case kFormatARGB32:
      return TextureFormat::ARGB32;
    // BGRA32 ends up here too: it is a valid code in a file but has no texture format, and
    // textureFromRaw deals with it before asking.
    default:
      return std::nullopt;
  }
}

std::string_view VeltroIO::formatName(int32_t code) {
  switch (code) {
    case kFormatAlpha8:
      return "Alpha8";
    case kFormatRGB24:
      return "RGB24";
    case kFormatRGBA32:
      return "RGBA32";
    case kFormatARGB32:
      return "ARGB32";
    case kFormatBGRA32:
      return "BGRA32";
    default:
      return "Unknown";
  }
}

// A result of 0 marks an unknown code, which pixelByteCount turns into an error before any size is
// computed.
int VeltroIO::bytesPerPixelOfCode(int32_t code) {
  switch (code) {
    case kFormatAlpha8:
      return 1;
    case kFormatRGB24:
      return 3;
    case kFormatRGBA32:
    case kFormatARGB32:
    case kFormatBGRA32:
      return 4;
    default:
      return 0;
  }
}

std::vector<uint8_t> VeltroIO::encodeRawFile(RawTexture record, bool compress, std::string* error) {
  const auto expected = pixelByteCount(record, error);
  if (!expected) return {};
  // Compared while the pixels are still plain; once they are packed, their length says nothing
  // about the picture's size.
  if (record.TextureRaw.size() != *expected) {
    fail(error, "the pixel bytes do not fit the size");
    return {};
  }
  // The flag travels in the record and tells decodeRawFile whether to inflate, so it has to agree
  // with what is done to the pixels below.
  record.compressed = compress;
  if (compress) {
    auto packed = compressPixels(record.TextureRaw, error);
    if (!packed) return {};
    record.TextureRaw = std::move(*packed);
  }
  std::vector<uint8_t> out = nrbf::writeRawTexture(record);
  if (out.empty()) fail(error, "the record could not be serialized");
  return out;
}

std::optional<VeltroIO::RawTexture> VeltroIO::decodeRawFile(std::span<const uint8_t> bytes,
                                                            std::string* error) {
  std::string why;
  std::optional<RawTexture> record = nrbf::readRawTexture(bytes, &why);
  if (!record) {
    fail(error, "not a raw texture record: " + why);
    return std::nullopt;
  }
  const auto expected = pixelByteCount(*record, error);
  if (!expected) return std::nullopt;
  // On return TextureRaw holds plain pixels in either case, but `compressed` keeps the value read
  // from the file. It tells how the file was stored, so do not inflate the returned record again
  // because of it.
  if (record->compressed) {
    auto plain = inflatePixels(record->TextureRaw, *expected, error);
    if (!plain) return std::nullopt;
    record->TextureRaw = std::move(*plain);
  } else if (record->TextureRaw.size() != *expected) {
    fail(error, "the pixel bytes (" + std::to_string(record->TextureRaw.size()) +
                    ") do not fit the size (" + std::to_string(*expected) + ")");
    return std::nullopt;
  }
  return record;
}

TexturePtr VeltroIO::textureFromRaw(RawTexture record, std::string* error) {
  // BGRA32 borrows the RGBA32 format, which also has four bytes per pixel; its channels are
  // reordered further down. The pixels must already be plain, as `compressed` is not looked at
  // here.
  const bool bgra = record.RawTextureFormat == kFormatBGRA32;
  const auto format = bgra ? TextureFormat::RGBA32 : textureFormatFromCode(record.RawTextureFormat);
  if (!format) {
    fail(error,
         "no texture holds pixel format " + std::string(formatName(record.RawTextureFormat)));
    return nullptr;
  }
  const auto expected = pixelByteCount(record, error);
  if (!expected) return nullptr;
  // Records need not come from decodeRawFile, so the length is checked here too; the buffer
  // becomes the texture's own storage below and must fit its size exactly.
  if (record.TextureRaw.size() != *expected) {
    fail(error, "the pixel bytes do not fit the size");
    return nullptr;
  }
  // Bytes 0 and 2 of each pixel change places, so 10 20 30 255 (blue, green, red, alpha) becomes
  // 30 20 10 255.
  if (bgra) {
    // Textures have no BGRA layout; the same pixels in RGBA order look the same.
    for (size_t i = 0; i + 3 < record.TextureRaw.size(); i += 4)
      std::swap(record.TextureRaw[i], record.TextureRaw[i + 2]);
  }
  TexturePtr tex = Texture::create(record.Width, record.Height, *format);
  tex->mutableData() = std::move(record.TextureRaw);
  tex->apply();
  return tex;
}

// ---- images ----

void VeltroIO::SaveTextureBinary(const Texture& texture, std::string_view filePath,
                                 bool compression) {
  const int32_t code = formatCode(texture.format());
  log("VeltroIO: SaveTextureBinary: height " + std::to_string(texture.height()) + ", width " +
      std::to_string(texture.width()) + ", format " + std::string(formatName(code)) + ", " +
      std::to_string(texture.data().size()) + " bytes");
  RawTexture record;
  // The record owns its pixels from here on, so the caller may change or drop the texture while
  // the job is still waiting.
  record.TextureRaw = texture.data();
  record.Height = texture.height();
  record.Width = texture.width();
  record.RawTextureFormat = code;
  record.compressed = compression;
  std::string full = fullPath(filePath);
  // The job holds its own copies, including the path, because the string_view may be gone when it
  // runs. It moves the pixels out of its record and is therefore good for one run only.
  auto produce = [record = std::move(record), compression, relative = std::string(filePath)](
                     std::string* error) mutable -> std::optional<std::vector<uint8_t>> {
    // The hook is asked when the job runs, not when it is queued, so a fault set in between still
    // takes effect.
    if (WriteFails(relative)) {
      *error = "no space left on the device";
      return std::nullopt;
    }
    std::vector<uint8_t> bytes = encodeRawFile(std::move(record), compression, error);
    if (bytes.empty()) return std::nullopt;
    return bytes;
  };
  // A lost drawing must at least leave a trace.
  auto done = [full](bool ok, const std::string& error) {
    // SaveTextureBinary returns before the outcome is known and returns nothing, so the log is
    // where a failure shows.
    if (ok) return;
    logError("VeltroIO: Error writing file: " + full);
    logError("VeltroIO: Error writing file msg: " + error);
  };
  // `done` took its own copy of `full` above, before the string is moved away here; built after
  // the move, it could log an empty path.
  writeFileInBackground(std::move(full), std::move(produce), std::move(done));
}

std::optional<VeltroIO::RawTexture> VeltroIO::GetBinaryTexture(std::string_view filePath) {
  // No file means nothing and no log entry; a file that is there but cannot be read or decoded is
  // logged below.
  if (!Exists(filePath)) return std::nullopt;
  const std::string full = fullPath(filePath);
  waitForPendingWrite(full);
  std::string err;
  auto bytes = readFile(full, &err);
  std::optional<RawTexture> record;
  if (bytes) record = decodeRawFile(*bytes, &err);
  // `err` holds the read error or the decode error, whichever step failed, as decoding is tried
  // only after a successful read.
  if (!record) {
    logError("Error Reading RAW image: " + err);
    return std::nullopt;
  }
  return record;
}

TexturePtr VeltroIO::ImportImageToTexture(std::string_view filePath, ImageEncoding imageEncoding,
                                          TextureFormat textureFormat) {
  // The extension given is only dropped; `imageEncoding` decides which file is opened. "a.png"
  // with Any opens "a.raw" if that exists.
  const std::string base = RemoveExtensionFromFilePath(filePath);
  const std::optional<std::string> name = pickExisting(base, imageEncoding);
  if (!name) return nullptr;
  if (name->ends_with(FILE_EXTENSION_RAW)) {
    auto record = GetBinaryTexture(*name);
    if (!record) return nullptr;
    std::string err;
    TexturePtr tex = textureFromRaw(std::move(*record), &err);
    if (!tex) {
      logError("Error Reading RAW image: " + err);
      return nullptr;
    }
    tex->setFilterMode(FilterMode::Bilinear);
    return tex;
  }
  // `textureFormat` matters only on this path, since a raw record brings its own format. The
  // texture is returned even when reading or decoding fails, so a null result means no matching
  // file or a bad raw record, not a broken PNG or JPEG.
  TexturePtr tex = Texture::create(1, 1, textureFormat);
  tex->setFilterMode(FilterMode::Bilinear);
  std::string err;
  auto bytes = ReadBytes(*name);
  if (!bytes) {
    err = "the file could not be read";
  } else if (decodeImageInto(*tex, *bytes, &err)) {
    return tex;
  }
  logError("VeltroIO: Error loading image into texture format: " + err);
  return tex;
}

bool VeltroIO::ExportTextureToImageFormat(const Texture& texture, std::string_view filePath,
                                          ImageEncoding imageEncoding, int quality) {
  const std::string base = RemoveExtensionFromFilePath(filePath);
  std::vector<uint8_t> bytes;
  std::string name;
  switch (imageEncoding) {
    // Any means JPEG when writing, whereas reading tries all three forms. The file's extension
    // follows the encoding and not the caller's path, and `quality` has no effect on a PNG.
    case ImageEncoding::Any:
    case ImageEncoding::JPG:
      bytes = encodeJpeg(texture, quality);
      name = withExtension(base, FILE_EXTENSION_JPG);
      break;
    case ImageEncoding::PNG:
      bytes = encodePng(texture);
      name = withExtension(base, FILE_EXTENSION_PNG);
      break;
    // Raw files are written by SaveTextureBinary; asking for one here is refused without a log
    // entry.
    case ImageEncoding::RAW:
    case ImageEncoding::Unknown:
      return false;
  }
  // Stopping here keeps a failed encoding from replacing an existing picture with an empty file.
  if (bytes.empty()) {
    logError("VeltroIO: Error writing file: " + fullPath(name));
    logError("VeltroIO: Error writing file msg: the texture could not be encoded");
    return false;
  }
  return WriteBytes(name, bytes);
}

bool VeltroIO::ConvertRawToImageFormat(std::string_view filePathRaw,
                                       std::string_view filePathExport, ImageEncoding imageEncoding,
                                       Image* imageHolder) {
  log("Convert RAW to PNG/JPG format");
  auto record = GetBinaryTexture(filePathRaw);
  if (!record) return false;
  log("VeltroIO: raw bytes " + std::to_string(record->TextureRaw.size()) + ", width " +
      std::to_string(record->Width));
  std::string err;
  TexturePtr tex = textureFromRaw(std::move(*record), &err);
  if (!tex) {
    logError("Error Reading RAW image: " + err);
    return false;
  }
  // The image gets its sprite before the export, so it shows the picture even when the file cannot
  // be written.
  if (imageHolder) {
    const Rect whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    imageHolder->setSprite(Sprite::create(tex, whole, Vec2{0, 0}, 1));
  }
  return ExportTextureToImageFormat(*tex, filePathExport, imageEncoding, 100);
}

// The answer is the path as given, with its extension replaced by the one found; it may name a
// file whose write is still queued.
std::optional<std::string> VeltroIO::GetValidatedExistingImageFileName(
    std::string_view filePath, ImageEncoding imageEncoding) {
  return pickExisting(RemoveExtensionFromFilePath(filePath), imageEncoding);
}

}  // namespace cb
