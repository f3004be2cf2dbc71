// A test's texts in one language, from the build's catalogues, until the scope ends.
#pragma once

#include "platform/text/translate.h"

namespace cb {

class ScopedLanguage {
 public:
  explicit ScopedLanguage(SystemLanguage language) { useLanguage(language, CB_TEST_LOCALE_DIR); }
  ~ScopedLanguage() { useLanguage(SystemLanguage::English, ""); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

}  // namespace cb
