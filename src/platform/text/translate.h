// The words the app shows, in the user's language: GNU gettext's catalogue of the domain
// "coloring-book", one compiled catalogue per language in LOCALEDIR/LL/LC_MESSAGES. The
// sources hold the English texts, marked tr("...") where they are shown and N_("...") where
// they are only kept for later; `make pot` gathers them into po/coloring-book.pot.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"

namespace cb {

inline constexpr const char* kTextDomain = "coloring-book";

// The languages with a catalogue, and its name there (po/LL.po).
struct CatalogueLanguage {
  SystemLanguage language;
  std::string_view code;
};
inline constexpr std::array<CatalogueLanguage, 12> kCatalogueLanguages = {{
    {SystemLanguage::Chinese, "zh_CN"},
    {SystemLanguage::Dutch, "nl"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
    {SystemLanguage::Italian, "it"},
    {SystemLanguage::Japanese, "ja"},
    {SystemLanguage::Korean, "ko"},
    {SystemLanguage::Polish, "pl"},
    {SystemLanguage::Portuguese, "pt"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::Spanish, "es"},
    {SystemLanguage::Ukrainian, "uk"},
}};
// "" for a language without a catalogue (English among them).
std::string_view catalogueCode(SystemLanguage language);

// The languages the desktop asks for, most wanted first, read as gettext reads them: the list
// in LANGUAGE, unless the locale (LC_ALL, then LC_MESSAGES, then LANG) is C or POSIX, else
// that locale. Each entry as written ("pt_BR.UTF-8", "sv").
using EnvironmentLookup = std::function<const char*(const char*)>;
std::vector<std::string> desktopLanguages(const EnvironmentLookup& env);
// The first of them that is English or has a catalogue; else the first one's language
// (English when there is none).
SystemLanguage chooseLanguage(const std::vector<std::string>& wanted);

// Where the compiled catalogues are, next to the resources in the build tree or installed
// (PREFIX/share/locale); empty when neither holds one.
std::string findLocaleDirectory(const std::string& resourceRoot);

// From now on tr() answers in `language` from the catalogues in `localeDir`; English (the
// texts themselves) for a language without one, or before this is called.
void useLanguage(SystemLanguage language, const std::string& localeDir);
SystemLanguage shownLanguage();

// The translation of an English text; the text itself when the catalogue has none.
const char* tr(const char* english);
// "{0}", "{1}" ... in `pattern` replaced by the values, in whatever order a translation puts
// them ("{{" and "}}" are braces).
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace cb

// Marks a text for the catalogue where it is not yet shown; tr() translates it later.
#define N_(text) text
