// The creator's free pencil: accepted points at least one line width apart, joined straight
// for the first four and by a sliding Catmull-Rom window from the fifth; a stroke too long for
// its 600 smoothed points goes on as a new line set.
#pragma once

#include <string>
#include <vector>

#include "mandala/master_mandala_drawer.h"

namespace cb {

class FreehandMandalaDrawer : public MasterMandalaDrawer {
 public:
  FreehandMandalaDrawer() { baseLineName = "FreeHandMandalaLine"; }
  FreehandMandalaDrawer(const FreehandMandalaDrawer&) = default;

  static constexpr int kSmoothedPoints = 600;

  // Per line set: the smoothed points the lines draw (linePoints holds the raw ones).
  std::vector<VectorLine::Points> splinePoints;
  Vec3 prevPoint;
  int splineStartIndex = 1;
  int numberOfSegmentsBetweenPoints = 4;
  int noOfPointsForSplineCalculation = 4;
  float minLineSegmentLengthAsFactorOfThickness = 1.0f;
  int endIndex = 0;
  std::vector<Vec3> tempFirstSegmentPoints;

  using MasterMandalaDrawer::AppStart;
  // Starts with a name prefix of its own (the mirrored tool's pencils).
  void AppStart(const std::string& baseName);
  void InitDrawer() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;

  // The next accepted point would not fit the smoothed list.
  bool smoothedListFull() const {
    return pointCounter * numberOfSegmentsBetweenPoints >
           kSmoothedPoints - 2 * numberOfSegmentsBetweenPoints;
  }

  std::vector<Vec3> getPointsForSplineCalculation(int lineCounter) const;
  // Gives the newest finished set this smoothed list and draws it.
  void setSplinePointsDirectAndDrawOnLastLine(const std::vector<Vec3>& newSplinePoints,
                                              int drawEnd);
  // The smoothed list of the newest finished set (empty when none).
  std::vector<Vec3> getSplinePointsOfLastLine() const;
  int drawEndOfLastLine() const;

  // Uniform Catmull-Rom through `window`, `perInterval` segments per interval, the end points
  // standing in for the missing outer neighbours; writes window.size() − 1 intervals' points.
  static void catmullRomInto(std::vector<Vec3>& out, int startIndex,
                             const std::vector<Vec3>& window, int perInterval);

 protected:
  int pointsPerSet() const override { return 0; }
  VectorLine::Points drawnList(int c) const override;
  void appendSetLists() override;
  void freshPointList() override;
  void resetStrokeState() override;
  void takeStartPoint() override;
  const MasterMandalaDrawer* undoCaller() const override { return this; }
  // A move rewrites at most the spline window and the points kept before it.
  int trailingSegmentsRedrawn() const override {
    return numberOfSegmentsBetweenPoints * (noOfPointsForSplineCalculation + 1);
  }

 private:
  std::vector<Vec3>* rawList();
  std::vector<Vec3>* smoothedList();
  void drawUpTo(int index);
};

}  // namespace cb
