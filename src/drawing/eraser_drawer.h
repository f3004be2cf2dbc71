// The eraser paints white lines built like brush strokes; a quick tap on an object that
// reported itself as the touch's drag target hides that object instead.
#pragma once

#include <string>
#include <vector>

#include "drawing/stroke_tool.h"
#include "platform/render/texture.h"

namespace cb {

class EraserDrawer : public StrokeTool {
 public:
  EraserDrawer() = default;
  EraserDrawer(const EraserDrawer&) = default;

  Color curColor = Color::white();
  TexturePtr lineCap, lineTexture;
  std::string currentEndCap = "RoundedEnd_Eraser";
  float timeStartTouch = 0;
  bool eraseLine = false;
  static constexpr float timeTresholdClickOrDrag = 0.2f;
  static constexpr int kSlots = 1000;
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override {}
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;
  void ChangeColor() override {}

  void InitDrawer() override;
  void awake() override;

 private:
  VectorLine* makeLine(int index);
  void DrawStartLine();
  float clock() const;
};

}  // namespace cb
