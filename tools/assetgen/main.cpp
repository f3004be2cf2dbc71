// Draws every resource of the app into the folder given on the command line, or, with --check,
// verifies a folder drawn before.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets.h"
#include "check.h"
#include "jobs.h"
#include "pages.h"
#include "shell/coloring_page_lists.h"

namespace {

namespace fs = std::filesystem;
using namespace cb::assetgen;

// Queues the drawings of one page. The jobs run after this function has returned, so they capture
// by value.
void addPageJobs(const fs::path& out, std::string_view name, const char* root, bool thumbnail,
                 std::vector<Job>& jobs) {
  PageDraw draw = findPage(name);
  std::string file = std::string(name) + ".png";
  if (!draw) {
    // An unknown name becomes a failing job, so the other pages are still drawn and the run ends
    // with an error. Only the view is captured: its characters must outlive runJobs.
    jobs.push_back([name] {
      std::fprintf(stderr, "assetgen: no drawing for page %.*s\n", static_cast<int>(name.size()),
                   name.data());
      return false;
    });
    return;
  }
  fs::path base = out / root;
  jobs.push_back([=] { return writePage(draw, 1024, base / "1024" / file); });
  jobs.push_back([=] { return writePage(draw, 480, base / "480" / file); });
  if (thumbnail) {
    jobs.push_back(
        [=] { return writePageThumbnail(draw, 256, out / "ColoringPagesSheet" / file); });
  }
}

int generate(const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<Job> jobs;
  for (std::string_view name : cb::kAllColoringPages) {
    addPageJobs(out, name, "ColoringPages", true, jobs);
  }
  for (std::string_view name : cb::kDeprecatedColoringPages) {
    addPageJobs(out, name, "DeprecatedColoringPages", false, jobs);
  }
  addBrushJobs(out, jobs);
  addStampJobs(out, jobs);
  addUiJobs(out, jobs);
  addIconJobs(out, jobs);
  // The contact sheet loads the PNGs these jobs write, so it waits until runJobs has joined its
  // threads, and is skipped if a job failed.
  if (!runJobs(jobs)) return 1;
  return writeContactSheet(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    return checkAssets(argv[2]) == 0 ? 0 : 1;
  }
  // Refusing a leading dash keeps a mistyped option from becoming a folder name. Exit code 2 marks
  // wrong usage, 1 a failed run.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: assetgen OUTPUT_DIR\n       assetgen --check DIR\n");
    return 2;
  }
  return generate(argv[1]);
}
