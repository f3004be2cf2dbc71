// The resource sets that are not pages: names shared with the check, and the job lists.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "jobs.h"

namespace cb::assetgen {

inline constexpr std::array<std::string_view, 8> kBrushTextureNames = {
    "thickline", "spray", "glow", "stripes", "hearts", "stars", "circles", "slingers"};

inline constexpr std::array<std::string_view, 9> kLanguageCodes = {"en", "cn", "nl", "fr", "de",
                                                                   "it", "pt", "ru", "es"};

// Pictures of the buttons that carry words, one set per language sheet.
inline constexpr std::array<std::string_view, 14> kTranslatedButtonNames = {
    "btn-gallery",      "btn-gallery-grey", "btn-new",   "btn-new-grey", "btn-mandala",
    "btn-mandala-grey", "btn-mystery",      "btn-blank", "btn-save",     "btn-share",
    "btn-ok",           "btn-cancel",       "btn-rate",  "btn-later"};

// The app icon's sizes, square, in the desktop's hicolor theme.
inline constexpr std::array<int, 8> kIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

void addBrushJobs(const std::filesystem::path& out, std::vector<Job>& jobs);
void addStampJobs(const std::filesystem::path& out, std::vector<Job>& jobs);
void addUiJobs(const std::filesystem::path& out, std::vector<Job>& jobs);
void addIconJobs(const std::filesystem::path& out, std::vector<Job>& jobs);
// Every page and stamp with its name, read back from `out` once the rest is written.
bool writeContactSheet(const std::filesystem::path& out);

}  // namespace cb::assetgen
