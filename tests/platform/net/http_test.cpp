#include "platform/net/http.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "platform/io/files.h"
#include "temp_dir.h"

namespace cb {
namespace {

// Waits for the answer as long as it takes: a request that blocks shows as the test's timeout.
HttpResponse getNow(HttpClient& http, const std::string& url) {
  std::promise<HttpResponse> answer;
  auto got = answer.get_future();
  http.get(url, [&answer](HttpResponse r) { answer.set_value(std::move(r)); });
  return got.get();
}

// Only a regular file is read: a named pipe without a writer, a folder or a device answers an
// error at once instead of holding up the worker, and so the app's end, forever.
TEST(HttpClientFileUrls, OnlyARegularFileIsRead) {
  TempDir dir("cb-http-file");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "folder");
  ASSERT_TRUE(writeFileAtomic(dir / "an answer.json", std::string_view(R"({"a":1})")));
  ASSERT_TRUE(writeFileAtomic(dir / "large.json", std::string(kMaxHttpAnswerBytes + 1, ' ')));
  struct Case {
    std::string url;
    bool completed;
    std::string errorPart;
  };
  const Case cases[] = {
      {"file://" + dir / "fifo", false, "not a regular file"},
      {"file://" + dir / "folder", false, "not a regular file"},
      {"file:///dev/zero", false, "not a regular file"},
      {"file://" + dir / "missing.json", false, "cannot open"},
      {"file://" + dir / "large.json", false, "answer larger than 1048576 bytes"},
      {"file://elsewhere.example" + dir / "an%20answer.json", false, "file URL"},
      {"file://[bad" + dir / "an%20answer.json", false, "malformed file URL"},
      {"file://" + dir / "an%20answer.json", true, ""},
      {"FILE://localhost" + dir / "an%20answer.json", true, ""},
  };
  const auto http = makeHttpClient();
  for (const Case& c : cases) {
    const HttpResponse r = getNow(*http, c.url);
    EXPECT_EQ(r.completed, c.completed) << c.url << ": " << r.error;
    if (c.completed) {
      EXPECT_EQ(r.status, 200) << c.url;
      EXPECT_EQ(r.body, R"({"a":1})") << c.url;
    } else {
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.url << ": " << r.error;
    }
  }
}

}  // namespace
}  // namespace cb
