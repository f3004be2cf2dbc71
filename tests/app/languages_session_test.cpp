// A session per language: the index, the colouring screen with its share choices and the
// gallery, each shot, in the language's words from its catalogue.
#include "app/app_runner.h"
#include "platform/core/input.h"
#include "platform/text/translate.h"

namespace cb {
namespace {

class LanguageSession : public AppRunTest,
                        public ::testing::WithParamInterface<CatalogueLanguage> {};

TEST_P(LanguageSession, ShowsTheIndexTheShareChoicesAndTheGallery) {
  const CatalogueLanguage lang = GetParam();
  const std::string code(lang.code);
  const std::string script = writeScript(
      "until index screen is ready\nshot " + code +
      "-index.png\n"
      "press BlankPage\nuntil canvas is ready\nuntil scroll demonstration done\n"
      "press StampButton\nuntil the stamp bar's scroll hint is done\n"
      "press General stamps_hearts_1\nframes 5\npress StampDone\nframes 5\n"
      "press ShareButton\nuntil opens ShareDrawing\nframes 10\nshot " +
      code +
      "-share.png\n"
      "press ShareClose\nframes 10\n"
      "press index\nuntil the gallery tab is on\n"
      "press selectsaveddrawingpage\nuntil selectsaveddrawingpage screen is ready\nshot " +
      code + "-gallery.png\n");
  const AppResult r = app("--headless --screen 450x800 --language " +
                          std::string(languageName(lang.language)) + " --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Translate: " + code + " from "), std::string::npos) << r.output;
  for (const char* screen : {"-index.png", "-share.png", "-gallery.png"}) {
    const TexturePtr shotOf = shot(code + screen);
    ASSERT_TRUE(shotOf) << code << screen;
    EXPECT_EQ(shotOf->width(), 450);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LanguageSession, ::testing::ValuesIn(kCatalogueLanguages),
                         [](const auto& p) { return std::string(p.param.code); });

}  // namespace
}  // namespace cb
