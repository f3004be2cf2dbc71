#include "services/advertising_manager.h"

namespace cb {

void AdvertisingManager::canvasSizeChanged(int /*canvasHeight*/) {}

}  // namespace cb
