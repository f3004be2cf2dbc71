#include "platform/net/remote_config.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "temp_dir.h"

namespace cb {
namespace {

// The cache is read at start, so its size must not decide how long the start takes.
TEST(RemoteConfigCacheTest, ACacheLargerThanAnAnswerIsIgnoredWithAMessage) {
  TempDir dir("cb-remote-cache");
  const std::string cache = dir.path + "/remote_settings.json";
  const std::string good = R"({"fetchTime":1,"values":{"start_delay":7}})";
  // Padding in a string value keeps the JSON valid at any size.
  auto sized = [&](size_t bytes) {
    const std::string head = R"({"fetchTime":1,"values":{"start_delay":7,"pad":")";
    const std::string tail = R"("}})";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
  };
  struct Case {
    std::string text;
    bool applied;
  };
  const Case cases[] = {
      {good, true},
      {sized(kMaxHttpAnswerBytes), true},
      {sized(kMaxHttpAnswerBytes + 1), false},
      {sized(8 * kMaxHttpAnswerBytes), false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFileAtomic(cache, std::string_view(c.text)));
    LogCapture logs;
    const RemoteConfig client("https://config.invalid/", nullptr, cache);
    EXPECT_EQ(client.getLong("start_delay").has_value(), c.applied) << c.text.size();
    EXPECT_EQ(logs.contains("RemoteConfig: ignoring the cache " + cache + ": " +
                            std::to_string(c.text.size()) + " bytes, more than the 1048576"),
              !c.applied)
        << c.text.size();
  }
}

}  // namespace
}  // namespace cb
