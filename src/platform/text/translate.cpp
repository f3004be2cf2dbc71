#include "platform/text/translate.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace cb {

namespace {

std::mutex& languageLock() {
  static std::mutex m;
  return m;
}
// Whether tr() looks into the catalogue at all: not before a language with one is chosen, so a
// catalogue installed on the machine never changes what tests and tools see.
std::atomic<bool> translating{false};
std::atomic<SystemLanguage> shown{SystemLanguage::English};

bool isPlainLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX";
}

// "pt_BR.UTF-8@euro" -> "pt_BR"
std::string withoutCodeset(std::string_view entry) {
  const size_t cut = entry.find_first_of(".@");
  return std::string(entry.substr(0, cut));
}

}  // namespace

std::string_view catalogueCode(SystemLanguage language) {
  for (const CatalogueLanguage& c : kCatalogueLanguages)
    if (c.language == language) return c.code;
  return {};
}

std::vector<std::string> desktopLanguages(const EnvironmentLookup& env) {
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = env(var);
    if (v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  }
  std::vector<std::string> out;
  if (isPlainLocale(locale)) return out;
  if (const char* list = env("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (!entry.empty()) out.emplace_back(entry);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  if (out.empty()) out.push_back(locale);
  return out;
}

SystemLanguage chooseLanguage(const std::vector<std::string>& wanted) {
  // English needs no catalogue: a desktop that asks for it first gets it.
  for (const std::string& entry : wanted) {
    const SystemLanguage l = languageFromLocale(withoutCodeset(entry));
    if (l == SystemLanguage::English || !catalogueCode(l).empty()) return l;
  }
  if (wanted.empty()) return SystemLanguage::English;
  const SystemLanguage first = languageFromLocale(withoutCodeset(wanted.front()));
  return first == SystemLanguage::Unknown ? SystemLanguage::English : first;
}

std::string findLocaleDirectory(const std::string& resourceRoot) {
  namespace fs = std::filesystem;
  const fs::path root(resourceRoot);
  std::error_code ec;
  for (const fs::path& candidate :
       {root.parent_path() / "locale", root.parent_path().parent_path() / "locale"}) {
    for (const CatalogueLanguage& c : kCatalogueLanguages)
      if (fs::exists(
              candidate / std::string(c.code) / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo"),
              ec))
        return candidate.lexically_normal().string();
  }
  return {};
}

void useLanguage(SystemLanguage language, const std::string& localeDir) {
  std::lock_guard<std::mutex> guard(languageLock());
  shown = language;
  const std::string_view code = catalogueCode(language);
  if (code.empty() || localeDir.empty()) {
    translating = false;
    return;
  }
  // gettext reads LANGUAGE only under a locale other than C, and the machine may have no
  // locale of the language installed: messages then use C.UTF-8. Numbers stay in the C locale
  // (LC_NUMERIC is never touched), so files are written the same in every language.
  const char* messages = std::setlocale(LC_MESSAGES, "");
  if (messages == nullptr || isPlainLocale(messages)) std::setlocale(LC_MESSAGES, "C.UTF-8");
  ::setenv("LANGUAGE", std::string(code).c_str(), 1);
  bindtextdomain(kTextDomain, localeDir.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  // Choosing the domain again makes gettext forget the catalogue it read for another language.
  textdomain(kTextDomain);
  translating = true;
  log("Translate: " + std::string(code) + " from " + localeDir);
}

SystemLanguage shownLanguage() {
  return shown;
}

const char* tr(const char* english) {
  if (english == nullptr || *english == '\0' || !translating) return english;
  return dgettext(kTextDomain, english);
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = pattern.find('}', i);
      size_t index = 0;
      bool number = close != std::string_view::npos && close > i + 1;
      for (size_t k = i + 1; number && k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') number = false;
        index = index * 10 + static_cast<size_t>(pattern[k] - '0');
      }
      if (number && index < values.size()) {
        out += *(values.begin() + index);
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace cb
