// The creator's mirrored pencil (its "Symmetry" tool): two free pencils, the second drawing
// the first's mirror image across the axis from the canvas centre through the stroke's start.
#pragma once

#include "mandala/freehand_mandala_drawer.h"

namespace cb {

class MirroredMandalaDrawer : public MasterMandalaDrawer {
 public:
  MirroredMandalaDrawer() = default;
  MirroredMandalaDrawer(const MirroredMandalaDrawer&) = default;

  FreehandMandalaDrawer* normalDrawer = nullptr;
  FreehandMandalaDrawer* mirroredDrawer = nullptr;
  Vec2 reflectionLine{0, 1};

  FreehandMandalaDrawer* MirroredDrawer() const { return mirroredDrawer; }

  void AppStart() override;
  void ChangeNumberOfSegments(int number) override;
  void InitDrawer() override;
  void InitObject() override;
  void ClearObjects() override;
  void CancelCurrentDrawingAction() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;

  // The mirror image of p (rotation space) across the axis.
  static Vec3 mirror(Vec3 p, Vec2 axis);
};

}  // namespace cb
