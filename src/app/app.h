// The app: the world, the graphics device, the start scene and the frame loop, windowed or
// headless.
#pragma once

#include "app/app_options.h"

namespace cb {

// Runs until the world asks to quit; answers the process exit code.
int runApp(const AppOptions& options);

}  // namespace cb
