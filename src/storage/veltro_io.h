// The app's file layer: files below the data directory, and textures to and from PNG, JPEG and
// the app's own ".raw" files. Paths given here are relative to AppRootDevicePath(). No
// operation throws: failures log a line or two and answer a neutral value.
//
// Every write replaces its file atomically. Exists and GetFileList answer a file whose
// background write (SaveTextureBinary) is still queued as it will be, without waiting; reading,
// writing or deleting a file first waits for the background writes of that one file, so a file
// saved a moment ago reads back whole and a later write is never overtaken by an earlier one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/nrbf.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"

namespace cb {

class Image;

class VeltroIO {
 public:
  static constexpr std::string_view FILE_EXTENSION_PNG = ".png";
  static constexpr std::string_view FILE_EXTENSION_JPG = ".jpg";
  static constexpr std::string_view FILE_EXTENSION_RAW = ".raw";

  enum class ImageEncoding : int32_t { Any = 0, PNG = 1, JPG = 2, RAW = 3, Unknown = 4 };

  // The members of a ".raw" file. Records handed out by GetBinaryTexture hold plain pixel
  // bytes whatever `compressed` says.
  using RawTexture = nrbf::RawTextureRecord;

  // Pixel-format codes of the ".raw" record.
  static constexpr int32_t kFormatAlpha8 = 1;
  static constexpr int32_t kFormatRGB24 = 3;
  static constexpr int32_t kFormatRGBA32 = 4;
  static constexpr int32_t kFormatARGB32 = 5;
  static constexpr int32_t kFormatBGRA32 = 14;  // read into an RGBA32 texture

  // Largest width or height of a ".raw" picture: the largest screen the app runs on, whose
  // captures are what these files hold.
  static constexpr int32_t kMaxRawSide = 8192;

  using Part = std::optional<std::string_view>;

  // ---- paths ----
  // The data directory (platform/files.h), which is decided once per run.
  static std::string AppRootDevicePath();
  // Joins up to five parts with "/": the first trimmed ("" when missing or empty), each later
  // part that is given trimmed and appended after a "/"; missing later parts are skipped.
  static std::string GetCombinedPath(Part fileOrFoldername1, Part fileOrFoldername2 = std::nullopt,
                                     Part fileOrFoldername3 = std::nullopt,
                                     Part fileOrFoldername4 = std::nullopt,
                                     Part fileOrFoldername5 = std::nullopt);
  // White space off both ends, then every trailing "/".
  static std::string StripAndTrimDirectory(std::string_view path);
  // Drops an extension of up to three characters after the last ".".
  static std::string RemoveExtensionFromFilePath(std::string_view filePath);

  // ---- files ----
  static bool DirectoryExists(std::string_view path);
  static bool CreateDirectory(std::string_view path);
  // Bare names of the files directly in the folder that match the wildcard pattern (all of
  // them for an empty pattern); nothing when the folder cannot be listed.
  static std::optional<std::vector<std::string>> GetFileList(std::string_view folderPath,
                                                             std::string_view searchPattern = {});
  static bool Exists(std::string_view filePath);
  // FileTime::min() on failure.
  static FileTime GetLastWriteTime(std::string_view path);
  static bool Delete(std::string_view path);
  static bool WriteBytes(std::string_view path, std::span<const uint8_t> content);
  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
  // The new content replaces the file when the stream is closed.
  static std::unique_ptr<FileOutputStream> CreateFileStream(std::string_view path);
  // Nothing, without a log line, when the file does not exist.
  static std::unique_ptr<FileInputStream> ReadFileStream(std::string_view path);
  // Blocks until the background writes into this folder (at any depth) are done.
  static void WaitForPendingWrites(std::string_view folderPath);

  // ---- images ----
  // Copies the pixels and returns; compression and the write run on the writer thread.
  static void SaveTextureBinary(const Texture& texture, std::string_view filePath,
                                bool compression);
  static std::optional<RawTexture> GetBinaryTexture(std::string_view filePath);
  static TexturePtr ImportImageToTexture(std::string_view filePath, ImageEncoding imageEncoding,
                                         TextureFormat textureFormat = TextureFormat::RGBA32);
  // Writes base.jpg (Any, JPG) or base.png (PNG); RAW and Unknown write nothing. True when a
  // file was written.
  static bool ExportTextureToImageFormat(const Texture& texture, std::string_view filePath,
                                         ImageEncoding imageEncoding, int quality);
  // Shows the raw file in `imageHolder` (when given) and exports it. False when the raw file
  // cannot be read or the export fails.
  static bool ConvertRawToImageFormat(std::string_view filePathRaw, std::string_view filePathExport,
                                      ImageEncoding imageEncoding, Image* imageHolder);
  static std::optional<std::string> GetValidatedExistingImageFileName(std::string_view filePath,
                                                                      ImageEncoding imageEncoding);

  // ---- the ".raw" format itself, on bytes (also used by the coloring-raw tool) ----
  // The file's bytes for a record of plain pixels; `compress` sets `compressed` and packs
  // TextureRaw. Empty when the record cannot be encoded.
  static std::vector<uint8_t> encodeRawFile(RawTexture record, bool compress,
                                            std::string* error = nullptr);
  // Reads, inflates and checks a file's bytes: the pixel bytes fit the size and format.
  static std::optional<RawTexture> decodeRawFile(std::span<const uint8_t> bytes,
                                                 std::string* error = nullptr);
  // A texture holding the record's pixels; nothing for a format textures cannot hold. BGRA32
  // pixels come out as an RGBA32 texture.
  static TexturePtr textureFromRaw(RawTexture record, std::string* error = nullptr);
  // Code of a texture format, and back (nothing for codes without a texture format).
  static int32_t formatCode(TextureFormat format);
  static std::optional<TextureFormat> textureFormatFromCode(int32_t code);
  static std::string_view formatName(int32_t code);
  // Bytes per pixel of a format code; 0 when the code is unknown.
  static int bytesPerPixelOfCode(int32_t code);

  // The root-joined path of a relative one.
  static std::string fullPath(std::string_view path);

  // A test's stand-in for a full disk: every write (WriteBytes, CreateFileStream,
  // SaveTextureBinary) of a path for which it answers true fails as a real one would. It may
  // be asked from the writer thread. An empty function ends it.
  using WriteFault = std::function<bool(std::string_view filePath)>;
  static void SetWriteFault(WriteFault fault);
  static bool WriteFails(std::string_view filePath);
};

}  // namespace cb
