#include "storage/init_coloringpage_index.h"

#include "platform/io/resources.h"

namespace cb {

std::vector<SpritePtr> InitColoringpageIndex::ColoringPageSprites() {
  std::vector<SpritePtr> out;
  for (const std::string& name : coloringPageNames) {
    SpritePtr s = resources().sprite("ColoringPagesSheet/" + name);
    if (s) s->name = name;
    out.push_back(s);
  }
  return out;
}

}  // namespace cb
