// The app's own window, for services that must bring it to the user.
#pragma once

namespace cb {

// Restores the app's window when it is minimised and raises it over the others; false
// headless or when there is no window. The platform backend (platform/sdl) supplies it.
bool raiseAppWindow();

}  // namespace cb
