#include "mandala/rotation_center.h"

namespace cb {

void RotationCenter::setInitialPosition(int /*canvasHeight*/) {}

}  // namespace cb
