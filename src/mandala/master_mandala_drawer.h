// What every symmetry drawer shares: line sets of one point list drawn by N lines turned by
// i × 360 / N about the rotation centre, their names, widths, colours and placement, and the
// reaction to segment-count and zoom changes.
#pragma once

#include <string>
#include <vector>

#include "drawing/i_drawer.h"
#include "platform/core/node.h"
#include "platform/render/vector_line.h"

namespace cb {

class MasterMandalaDrawer : public Component, public IDrawer {
 public:
  MasterMandalaDrawer() = default;
  MasterMandalaDrawer(const MasterMandalaDrawer&) = default;

  int pointCounter = 0;
  int lineCounter = -1;
  std::string baseLineName;
  // Per line set: the stroke's points (or the shape's), and what its lines draw.
  std::vector<VectorLine::Points> linePoints;
  std::vector<std::vector<Ref<VectorLine>>> rendererLines;
  Vec3 pointStartTouch;
  bool startLineDrawn = false;
  std::string sortingLayer = "Background";
  std::vector<Ref<Node>> currentLineObjects;
  int numberOfSymmetrySegments = 16;
  Ref<Node> rotationFrame;

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void ActivateDrawer() override {}
  virtual void ChangeNumberOfSegments(int number);
  virtual void InitDrawer();
  void InitObject() override;
  void ClearObjects() override;
  // Creator strokes have fixed colours.
  void ChangeColor() override {}
  void CancelCurrentDrawingAction() override;

  float LineThickness() const;
  void HandleChangeInNumberOfSegments(int number);
  void HandleonZoomChanged();
  void SetPropertiesOffCurrentLine();
  void setLinesToCorrectPosition();
  virtual void DrawStartLine();

  // The lines of set c (empty when there is no such set).
  std::vector<VectorLine*> linesOf(int c) const;
  std::vector<VectorLine*> currentLines() const { return linesOf(lineCounter); }
  // The name of copy i of set c.
  std::string lineName(int c, int i) const;

 protected:
  // Points of one set's fixed list (0: a growing list of its own, as freehand has).
  virtual int pointsPerSet() const { return 2; }
  // The list the lines of set c draw.
  virtual VectorLine::Points drawnList(int c) const;
  // Appends the point lists of a new set.
  virtual void appendSetLists();
  // A fresh point list in place of the current set's (a cancelled stroke).
  virtual void freshPointList();
  virtual void resetStrokeState() {}
  // Counts the start point into the stroke's points.
  virtual void takeStartPoint() {}
  // Trailing segments a redraw rebuilds while drawing (0: all of them).
  virtual int trailingSegmentsRedrawn() const { return 0; }
  // Who asks for the undo record (the freehand pencils name themselves).
  virtual const MasterMandalaDrawer* undoCaller() const { return nullptr; }

  Vec3 zoomPosition() const;
  float zoomFactor() const;
  Vec3 toRotationSpace(Vec3 touch) const { return touch - zoomPosition(); }
  void createLinesOfCurrentSet();
  void destroyLinesOfCurrentSet();
  void subscribe();
  // After every change while drawing: render, place, and lie above the finished lines.
  void renderCurrent();
  // A tap: a dot from `a` to `b` on every copy.
  void makeDot(Vec3 a, Vec3 b);
  // The common end of a stroke, after the member's own end step.
  void finishStroke();

 private:
  bool subscribed_ = false;
};

}  // namespace cb
