#include "platform/io/files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "scoped_env.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/io/file_writer.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

std::string text(const std::optional<std::vector<uint8_t>>& b) {
  return b ? std::string(b->begin(), b->end()) : "<none>";
}

// Every name really in the folder, temporaries included.
std::vector<std::string> rawNames(const std::string& dir) {
  // Walks the folder directly because listDirectory hides temporaries. The order is unspecified,
  // so compare the result as a list only when one name is expected.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  return out;
}

}  // namespace

TEST(Files, WriteReplacesWholeAndLeavesNoTemporary) {
  TempDir d;
  const std::string f = d / "page.xml";
  ASSERT_TRUE(writeFileAtomic(f, std::string_view("first version")));
  ASSERT_TRUE(writeFileAtomic(f, std::string_view("v2")));
  EXPECT_EQ(text(readFile(f)), "v2");
  EXPECT_EQ(rawNames(d.path), std::vector<std::string>{"page.xml"});

  // Empty content is a real replacement: the file stays and has zero bytes.
  ASSERT_TRUE(writeFileAtomic(f, std::string_view("")));
  EXPECT_EQ(text(readFile(f)), "");
}

// A save set's staged files are written in place, and a name is claimed by an empty file: each
// exclusive, so a second writer never overwrites the first.
TEST(Files, StagedFilesAndClaimsTakeOnlyAFreeName) {
  TempDir d;
  const std::string staged = d / ".~1-1.partial";
  ASSERT_TRUE(writeStagedFile(
      staged, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("first"), 5)));
  std::string err;
  EXPECT_FALSE(writeStagedFile(
      staged, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("x"), 1), &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(text(readFile(staged)), "first");
  EXPECT_FALSE(writeStagedFile(d / "missing/a.partial", {}));
  EXPECT_FALSE(fs::exists(d / "missing"));

  bool taken = true;
  ASSERT_TRUE(claimFileName(d / "drawing.claim", nullptr, &taken));
  EXPECT_FALSE(taken);
  EXPECT_EQ(text(readFile(d / "drawing.claim")), "");
  EXPECT_FALSE(claimFileName(d / "drawing.claim", nullptr, &taken));
  EXPECT_TRUE(taken);
  EXPECT_FALSE(claimFileName(d / "missing/drawing.claim", nullptr, &taken));
  EXPECT_FALSE(taken);  // no folder: not taken, a failure
}

TEST(Files, FailuresAnswerNeutrallyWithAReason) {
  TempDir d;
  std::string err;
  // The missing parent folder is not created; the write fails, and the message contains the path.
  EXPECT_FALSE(writeFileAtomic(d / "missing/x.png", std::string_view("x"), &err));
  EXPECT_NE(err.find("missing"), std::string::npos) << err;
  err.clear();
  EXPECT_FALSE(readFile(d / "nothing.raw", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(readFile(d.path));  // a folder
  EXPECT_FALSE(lastWriteTime(d / "nothing.raw"));
  EXPECT_FALSE(listDirectory(d / "nothing"));
  EXPECT_FALSE(copyFile(d / "nothing", d / "copy"));
  EXPECT_FALSE(moveFile(d / "nothing", d / "moved"));
}

// A named pipe with no writer would block an open() forever; every path that is not a regular
// file must be refused at once, by both readers.
TEST(Files, ReadersRefuseWhatIsNotARegularFileAtOnce) {
  TempDir d;
  const std::string fifo = d / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A pipe, a device and a folder can each be opened by some call, so the refusal has to come from
  // the kind of file and not from a failed open.
  for (const std::string& path : {fifo, std::string("/dev/null"), d.path}) {
    SCOPED_TRACE(path);
    std::string err;
    EXPECT_FALSE(readFile(path, &err));
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    err.clear();
    EXPECT_FALSE(FileInputStream::open(path, &err));
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  }
  // A regular file still reads whole through the same opening.
  ASSERT_TRUE(writeFileAtomic(d / "f", std::string_view("abc")));
  auto in = FileInputStream::open(d / "f");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), 3u);
  EXPECT_EQ(text(in->readAll()), "abc");
}

TEST(Files, KilledWriterLeavesOldOrNewContent) {
  TempDir d;
  const std::string f = d / "drawing.raw";
  // One mebibyte makes a write last long enough for a kill to land inside it.
  const size_t size = 1 << 20;
  // There must be a complete file before the first round, since the child may be killed before it
  // finishes any write.
  ASSERT_TRUE(writeFileAtomic(f, std::vector<uint8_t>(size, 'a')));
  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 4; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; only the
      // kill ends it. Each version consists of a single letter, b to z in turn.
      for (uint8_t c = 'b';; c = c == 'z' ? 'b' : static_cast<uint8_t>(c + 1))
        writeFileAtomic(f, std::vector<uint8_t>(size, c));
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(1000, 30000)(rng));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so nothing changes the file during this read.
    const auto got = readFile(f);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), size);
    // If all bytes equal the first one, the content is from a single version. A mix of two letters
    // would mean a half-replaced file.
    EXPECT_EQ(std::count(got->begin(), got->end(), (*got)[0]), static_cast<long>(size));
  }
  // A killed writer may leave its temporary behind; listings never show it.
  EXPECT_EQ(listDirectory(d.path), std::vector<std::string>{"drawing.raw"});
}

TEST(Files, TemporaryNamesMatchNoListingPattern) {
  const std::string path = temporaryPathFor("/data/createdMandala/mandala_3_thumb.jpg");
  // The temporary lies in the target's own folder, where listings look, so its name alone must
  // mark it.
  ASSERT_TRUE(path.starts_with("/data/createdMandala/.~")) << path;
  const std::string tmp = path.substr(path.rfind('/') + 1);
  EXPECT_TRUE(isTemporaryFileName(tmp));
  // A second request for the same target gives another name, so two writes do not share a
  // temporary.
  EXPECT_NE(temporaryPathFor("/data/createdMandala/mandala_3_thumb.jpg"), path);
  // The target itself matches *.jpg, mandala* and *_thumb*, among others. Its temporary must match
  // none, or a search for pictures could pick up a half-written one.
  for (const char* pattern :
       {"*.png", "*.jpg", "*.raw", "*.xml", "*_thumb*", "mandala*", "*thumb*"})
    EXPECT_FALSE(matchesWildcard(tmp, pattern)) << pattern;
  // Neither the prefix ".~" nor the ending ".partial" is enough alone, and ".~partial" lacks the
  // second dot.
  for (const char* name : {"a.png", ".~", ".partial", ".~partial", "x.partial", ".~x"})
    EXPECT_FALSE(isTemporaryFileName(name)) << name;
}

TEST(Files, WildcardMatch) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Matching covers the whole name and respects case, and an empty pattern accepts everything. For
  // "abcabd" against "*abd" the first "ab" is followed by c, so the matcher must go back and let
  // the star take "abc".
  const Case cases[] = {
      {"a.png", "*.png", true},
      {"a.png.bak", "*.png", false},
      {"a.PNG", "*.png", false},
      {"m_1_thumb.jpg", "*_thumb*", true},
      {"m_1.jpg", "*_thumb*", false},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"", "*", true},
      {"anything", "", true},
      {"abcabd", "*abd", true},
      {"aXbYc", "a*b*c", true},
      {"aXbY", "a*b*c", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Files, ListDeleteAndFolders) {
  TempDir d;
  EXPECT_TRUE(createDirectories(d / "clear/deeper"));
  EXPECT_TRUE(createDirectories(d / "clear"));  // already there
  ASSERT_TRUE(writeFileAtomic(d / "b.png", std::string_view("b")));
  ASSERT_TRUE(writeFileAtomic(d / "a.xml", std::string_view("a")));
  ASSERT_TRUE(writeFileAtomic(d / ".~b.png.1.1.partial", std::string_view("half")));
  // b.png was written first, so this order shows that the result is sorted. The name shaped like a
  // temporary is left out, also when all kinds are asked for.
  EXPECT_EQ(listDirectory(d.path), (std::vector<std::string>{"a.xml", "b.png"}));
  EXPECT_EQ(listDirectory(d.path, ListKind::Directories), std::vector<std::string>{"clear"});
  EXPECT_EQ(listDirectory(d.path, ListKind::All),
            (std::vector<std::string>{"a.xml", "b.png", "clear"}));
  // An empty folder gives an empty list, whereas a missing one gives no list.
  EXPECT_EQ(listDirectory(d / "clear/deeper"), std::vector<std::string>{});
  EXPECT_FALSE(createDirectories(d / "b.png/sub"));  // a file stands in the way

  EXPECT_TRUE(deleteFile(d / "b.png"));
  EXPECT_FALSE(fileExists(d / "b.png"));
  EXPECT_TRUE(deleteFile(d / "b.png"));   // gone already
  EXPECT_FALSE(deleteFile(d / "clear"));  // folders are refused
  EXPECT_TRUE(directoryExists(d / "clear"));

  EXPECT_TRUE(copyFile(d / "a.xml", d / "clear/a.xml"));
  EXPECT_TRUE(moveFile(d / "a.xml", d / "c.xml"));
  EXPECT_EQ(text(readFile(d / "clear/a.xml")), "a");
  EXPECT_EQ(text(readFile(d / "c.xml")), "a");
  EXPECT_FALSE(fileExists(d / "a.xml"));
}

TEST(Files, LastWriteTimeFollowsTheFile) {
  TempDir d;
  const std::string f = d / "t.jpg";
  ASSERT_TRUE(writeFileAtomic(f, std::string_view("x")));
  // The file clock and the system clock need not share a starting point, so a time passed on
  // without conversion would fall far outside the 49 to 51 hours allowed below.
  const auto set = fs::file_time_type::clock::now() - std::chrono::hours(50);
  fs::last_write_time(f, set);
  const auto got = lastWriteTime(f);
  ASSERT_TRUE(got);
  const auto age = std::chrono::system_clock::now() - *got;
  EXPECT_GT(age, std::chrono::hours(49));
  EXPECT_LT(age, std::chrono::hours(51));
}

TEST(Files, DataDirectoryDefaultsAndOverride) {
  TempDir d;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", d.path.c_str(), 1);
  setDataDirectory("");
  EXPECT_EQ(dataDirectory(), d / "coloring-book");
  EXPECT_TRUE(directoryExists(d / "coloring-book"));

  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", d.path.c_str(), 1);
  setDataDirectory("");
  EXPECT_EQ(dataDirectory(), d / ".local/share/coloring-book");

  // The cache follows XDG_CACHE_HOME, else ~/.cache, until --data names one folder for all.
  {
    const ScopedEnv cache("XDG_CACHE_HOME", d / "cache-home");
    EXPECT_EQ(cacheDirectory(), d / "cache-home/coloring-book");
    EXPECT_TRUE(directoryExists(d / "cache-home/coloring-book"));
  }
  {
    const ScopedEnv cache("XDG_CACHE_HOME", "relative/ignored");
    EXPECT_EQ(cacheDirectory(), d / ".cache/coloring-book");
  }

  setDataDirectory(d / "given//place/");
  EXPECT_EQ(dataDirectory(), d / "given/place");
  EXPECT_TRUE(directoryExists(d / "given/place"));
  EXPECT_EQ(cacheDirectory(), d / "given/place");

  if (oldXdg)
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  setDataDirectory("");
}

}  // namespace cb
