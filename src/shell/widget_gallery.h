// A screen showing every widget of the user-interface toolkit: what the app's screens are
// made of, to look at (`coloring-book --widgets`) and to test.
#pragma once

namespace cb {

class World;

// The camera, a user-interface canvas with its event system, and the gallery on it.
void buildWidgetGallery(World& world);

}  // namespace cb
