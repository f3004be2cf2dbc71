// coloring-raw: looks into the app's ".raw" drawing files and converts them to and from PNG.
//
//   coloring-raw to-raw IN.png OUT.raw [--compress]
//   coloring-raw to-png IN.raw OUT.png
//   coloring-raw info IN.raw
//
// A file that cannot be read or written gets one line on stderr and exit code 1; a wrong
// command line gets the usage and exit code 2.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "storage/veltro_io.h"

namespace {

using cb::VeltroIO;

// Returns the exit code so that main can end with it directly.
int usage() {
  std::fprintf(stderr,
               "usage: coloring-raw to-raw IN.png OUT.raw [--compress]\n"
               "       coloring-raw to-png IN.raw OUT.png\n"
               "       coloring-raw info IN.raw\n");
  return 2;
}

// The path is the file to blame: callers pass the input for read and conversion errors, the output
// only when writing fails.
int failure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "coloring-raw: %s: %s\n", path.c_str(), reason.c_str());
  return 1;
}

// Writes as the very last step, so a failed read or conversion leaves an existing output file as
// it was.
int toRaw(const std::string& in, const std::string& out, bool compress) {
  std::string err;
  auto bytes = cb::readFile(in, &err);
  if (!bytes) return failure(in, err);
  // The pixel layout asked for here must match the format recorded below; change both together.
  cb::TexturePtr tex = cb::decodeImage(*bytes, cb::TextureFormat::ARGB32, &err);
  if (!tex) return failure(in, "not a readable PNG or JPEG: " + err);
  VeltroIO::RawTexture record;
  record.TextureRaw = tex->data();
  record.Height = tex->height();
  record.Width = tex->width();
  record.RawTextureFormat = VeltroIO::kFormatARGB32;
  std::vector<uint8_t> file = VeltroIO::encodeRawFile(std::move(record), compress, &err);
  // An empty result is how the encoder reports failure.
  if (file.empty()) return failure(in, err);
  if (!cb::writeFileAtomic(out, file, &err)) return failure(out, err);
  return 0;
}

// Whichever step fails, reading or decoding, leaves its text in reason for the caller to print.
std::optional<VeltroIO::RawTexture> readRaw(const std::string& in, std::string* reason) {
  auto bytes = cb::readFile(in, reason);
  if (!bytes) return std::nullopt;
  return VeltroIO::decodeRawFile(*bytes, reason);
}

int toPng(const std::string& in, const std::string& out) {
  std::string err;
  auto record = readRaw(in, &err);
  if (!record) return failure(in, err);
  cb::TexturePtr tex = VeltroIO::textureFromRaw(std::move(*record), &err);
  if (!tex) return failure(in, err);
  // The encoder gives no reason of its own, only an empty result, hence the fixed message below.
  const std::vector<uint8_t> png = cb::encodePng(*tex);
  if (png.empty()) return failure(in, "the pixels could not be encoded as PNG");
  if (!cb::writeFileAtomic(out, png, &err)) return failure(out, err);
  return 0;
}

// Parses the same bytes twice: first for the members as stored, then through the full decoder to
// see whether the pixels can be used. The members are printed in between, so a file that fails the
// second step still shows them before the error and exit code 1.
int info(const std::string& in) {
  std::string err;
  auto bytes = cb::readFile(in, &err);
  if (!bytes) return failure(in, err);
  std::optional<VeltroIO::RawTexture> stored = cb::nrbf::readRawTexture(*bytes, &err);
  if (!stored) return failure(in, "not a raw texture record: " + err);
  // The members as the file holds them; the byte array by its length.
  std::printf("TextureRaw: byte[%zu]\n", stored->TextureRaw.size());
  std::printf("Height: %d\n", stored->Height);
  std::printf("Width: %d\n", stored->Width);
  // The temporary string gives printf a terminated text and lives until the call ends.
  std::printf("RawTextureFormat: %d (%s)\n", stored->RawTextureFormat,
              std::string(VeltroIO::formatName(stored->RawTextureFormat)).c_str());
  std::printf("compressed: %s\n", stored->compressed ? "true" : "false");
  auto plain = VeltroIO::decodeRawFile(*bytes, &err);
  if (!plain) return failure(in, err);
  if (stored->compressed) std::printf("inflated: byte[%zu]\n", plain->TextureRaw.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cb::setLogEcho(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& cmd = args[0];
  // The switch is accepted only as the last argument, so a count of four already means compress.
  // Any other fourth word, such as --fast, falls through to the usage.
  if (cmd == "to-raw" && (args.size() == 3 || (args.size() == 4 && args[3] == "--compress")))
    return toRaw(args[1], args[2], args.size() == 4);
  if (cmd == "to-png" && args.size() == 3) return toPng(args[1], args[2]);
  if (cmd == "info" && args.size() == 2) return info(args[1]);
  return usage();
}
