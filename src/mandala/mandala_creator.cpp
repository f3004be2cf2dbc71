#include "mandala/mandala_creator.h"

namespace cb {

void MandalaCreator::changeCanvasSize() {}

void MandalaCreator::ClearObjects() {}

void MandalaCreator::undoLastLinePoints(int /*mandalaPointsUndoCounter*/) {}

void MandalaCreator::SetOkButtonStatus(bool /*enabled*/) {}

void MandalaCreator::setAllLinesToSmallerWidth() {}

void MandalaCreator::setAllLinesToDefaultWidth() {}

}  // namespace cb
