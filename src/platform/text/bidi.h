// Text that runs right to left (Hebrew, Arabic, Syriac, Thaana) mixed with text that runs
// left to right: a small bidirectional rule of our own, enough for what people type into a
// text on a drawing. The paragraph's direction comes from its first strong character; runs of
// strong characters keep their direction; neutrals (spaces, punctuation) between two runs of
// one direction take it, others the paragraph's; numbers inside right-to-left text read left
// to right among themselves. No embeddings, overrides or isolates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// The script a right-to-left character is shaped with, as an ISO 15924 tag ("Hebr", "Arab",
// "Syrc", "Thaa"); nullptr for every other character.
const char* rtlScript(char32_t c);

// A paragraph (no line breaks) resolved: each character's level, 0 left to right in a
// left-to-right paragraph, 1 right to left, 2 left to right (or a number) inside a
// right-to-left paragraph or run; and, for characters of odd level, the script their run is
// shaped with (nullptr for the others).
struct BidiParagraph {
  bool rtl = false;
  std::vector<uint8_t> levels;
  std::vector<const char*> scripts;
};
BidiParagraph resolveBidi(const std::vector<char32_t>& paragraph);

// The visual order of the items of one line, given each item's level: the indices, left to
// right on screen. Items of odd level read right to left.
std::vector<size_t> visualOrder(const std::vector<uint8_t>& levels);

// One line of UTF-8 text as shown: its runs of one direction and script, left to right on
// screen, each with its text in reading order (as the shaper takes it).
struct VisualRun {
  std::string text;
  bool rtl = false;
  const char* script = nullptr;
  bool operator==(const VisualRun& o) const;
};
std::vector<VisualRun> visualRuns(std::string_view utf8Line);

}  // namespace cb
