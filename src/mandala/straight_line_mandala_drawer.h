// The creator's straight line: two points, the start and the end snapped onto earlier lines.
#pragma once

#include "mandala/master_mandala_drawer.h"

namespace cb {

class StraightLineMandalaDrawer : public MasterMandalaDrawer {
 public:
  StraightLineMandalaDrawer() { baseLineName = "StraightLineMandalaLine"; }
  StraightLineMandalaDrawer(const StraightLineMandalaDrawer&) = default;

  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;

 protected:
  int pointsPerSet() const override { return 2; }
  void takeStartPoint() override;
};

}  // namespace cb
