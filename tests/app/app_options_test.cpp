#include "app/app_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cb {
namespace {

ParsedOptions parse(const std::vector<std::string_view>& args) {
  return parseAppOptions(args);
}

TEST(AppOptions, SwitchesTextsAndCheckedValuesInEitherSpelling) {
  const ParsedOptions p = parse({"--headless", "--no-frame-cache", "--screen", "360x640",
                                 "--data=/tmp/d", "--dpi", "96.5", "--fxaa=auto", "--language",
                                 "Dutch", "--page", "heart1", "a.png", "file:///b.jpg"});
  ASSERT_EQ(p.error, "");
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.frameCache);
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.data, "/tmp/d");
  EXPECT_FLOAT_EQ(o.dpi, 96.5f);
  EXPECT_EQ(o.fxaa, "auto");
  EXPECT_EQ(o.language, "Dutch");
  EXPECT_EQ(o.page, "heart1");
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.png", "file:///b.jpg"}));
}

TEST(AppOptions, EachWrongUseSaysWhat) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--script"}, "--script needs a value"},
      {{"--data="}, "--data needs a value"},
      {{"--screen", "big"}, "--screen expects WxH, such as 1080x1920, not 'big'"},
      {{"--screen=9000x10"}, "--screen 9000x10 is larger than the limit of 8192 pixels per side"},
      {{"--dpi", "-1"}, "--dpi expects a number of 0 or more, not '-1'"},
      {{"--fxaa", "maybe"}, "--fxaa expects on, off or auto, not 'maybe'"},
      {{"--language", "Klingon"}, "--language: unknown language 'Klingon'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--blank", "--page", "heart1"}, "choose one of --page, --blank, --mystery and --open"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse(c.args).error, c.error) << c.args.front();
}

}  // namespace
}  // namespace cb
