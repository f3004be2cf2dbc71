#include "storage/init_coloringpage_index.h"

#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/io/resources.h"
#include "storage/persistive_settings.h"

namespace cb {

InitColoringpageIndex* InitColoringpageIndex::instance() {
  return cachedInstance<InitColoringpageIndex>();
}

void InitColoringpageIndex::GoToCategoryOverview() {
  if (!isCategoryOpen || !PersistiveSettings::UseCategories()) return;
  log("InitColor: GoToCategoryOverview");
  isCategoryOpen = false;
  log("InitColor: GoToCategoryOverview Done");
}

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

namespace cb {
void InitColoringpageIndex::LoadColoringpageThumbnails() {}
}  // namespace cb
