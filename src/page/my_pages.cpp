/*
 * Tells the user's own pages from others by their name prefix, and boils a picture's path down to
 * a bare page name.
 */
#include "page/my_pages.h"

namespace cb {

bool MyPages::IsMyPage(std::string_view name) {
  return name.starts_with(kPrefix) && name.size() > std::string_view(kPrefix).size();
}

std::string MyPages::BareNameFromFile(std::string_view path) {
  std::string_view file = path;
  if (const size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  // A dot in front is no extension, so ".png" ends as "png".
  if (const size_t dot = file.rfind('.'); dot != std::string_view::npos && dot > 0)
    file = file.substr(0, dot);
  std::string out;
  constexpr size_t kMaxLength = 40;
  for (char ch : file) {
    const auto c = static_cast<unsigned char>(ch);
    // "My  Cat (1).PNG" becomes "my-cat-1-" in the loop and "my-cat-1" after the trim below.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep)
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    else if (!out.empty() && out.back() != '-')
      out += '-';
    if (out.size() >= kMaxLength) break;
  }
  while (!out.empty() && out.back() == '-')
    out.pop_back();
  return out.empty() ? "picture" : out;
}

}  // namespace cb
