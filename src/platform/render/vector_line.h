// Textured polylines: what the brush, the eraser and the mandala drawers draw with.
//
// A line draws the points of a shared slot list from drawStart to drawEnd, as one connected
// polyline of a given width, with a texture tiled along it (one tile per line width at texture
// scale 1), optional end caps (a registered style: a line texture and a cap texture; the cap
// at the start and its mirror image at the end), and joins that fill or weld the corners.
// Vertices are in the line node's local space; a fresh line node sits at the origin, so its
// points are world units.
//
// A line texture N times as long as it is high (N >= 2) holds N tiles that join seamlessly in
// any order: each tile of the line shows one of them, picked at random per line and tile, so
// long lines show no repeating pattern.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"

namespace cb {

enum class LineType { Continuous, Discrete };
enum class Joins { Fill = 0, Weld = 1, None = 2 };
enum class EndCap { Mirror };

class VectorLine : public Renderer {
 public:
  using Points = std::shared_ptr<std::vector<Vec3>>;

  VectorLine() = default;
  VectorLine(const VectorLine&) = default;

  // Makes a node named `name` (under `parent`, or a root) carrying a new line over `points`.
  static VectorLine* create(World& world, const std::string& name, Points points, float width,
                            LineType type = LineType::Continuous, Joins joins = Joins::Weld,
                            Node* parent = nullptr);
  // Destroys lines and their nodes.
  static void destroy(VectorLine* line);
  static void destroy(const std::vector<VectorLine*>& lines);

  // End-cap styles, shared by every line.
  static void setEndCap(const std::string& name, EndCap type, TexturePtr lineTexture,
                        TexturePtr capTexture);
  static bool hasEndCap(const std::string& name);
  static void clearEndCaps();

  const Points& points() const { return points_; }
  void setPoints(Points p) {
    points_ = std::move(p);
    dirtyAll();
  }
  std::vector<Vec3>& pointList() { return *points_; }

  float lineWidth() const { return width_; }
  void setLineWidth(float w) {
    width_ = w;
    dirtyAll();
  }
  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr t) {
    texture_ = std::move(t);
    dirtyAll();
  }
  // "" removes the caps.
  void setEndCap(const std::string& style) {
    endCap_ = style;
    dirtyAll();
  }
  const std::string& endCap() const { return endCap_; }
  void setTextureScale(float s) {
    textureScale_ = s;
    dirtyAll();
  }
  Joins joins() const { return joins_; }
  void setJoins(Joins j) {
    joins_ = j;
    dirtyAll();
  }
  void setMaxWeldDistance(float d) {
    maxWeldDistance_ = d;
    dirtyAll();
  }
  // How many trailing points a redraw rebuilds (0: everything).
  void setEndPointsUpdate(int n) { endPointsUpdate_ = n; }

  void setColor(Color c);
  Color color() const { return color_; }
  // One colour per segment; with smooth colour each segment blends from the colour before.
  void setColors(const std::vector<Color32>& colors);
  void setSmoothColor(bool on) {
    smoothColor_ = on;
    dirtyAll();
  }
  // A glowing core: the line drawn once more over itself, `widthFraction` as wide, in its
  // colour blended towards white by `whiten`. 0 draws no core.
  void setCore(float widthFraction, float whiten) {
    coreFraction_ = widthFraction;
    coreWhiten_ = whiten;
    dirtyAll();
  }
  float coreFraction() const { return coreFraction_; }

  int drawStart() const { return drawStart_; }
  void setDrawStart(int i) {
    drawStart_ = i;
    dirtyAll();
  }
  int drawEnd() const { return drawEnd_; }
  void setDrawEnd(int i) { drawEnd_ = i; }

  // Catmull-Rom spline through 2 to 4 control points, written into slots startIndex ..
  // startIndex + segments; it passes through every control point.
  void makeSpline(const std::vector<Vec3>& controlPoints, int segments, int startIndex,
                  bool loop = false);
  // A regular polygon inscribed in the circle (centre, radius), `segments` sides, from slot
  // `index`; the last point closes it.
  void makeCircle(Vec3 centre, float radius, int segments, int index = 0);

  // Rebuilds the mesh from the points (only the trailing ones when asked to).
  void Draw();
  void draw(DrawList& out) const override;
  std::optional<uint64_t> contentKey() const override;

  // Bounds of the drawn mesh in world units; nothing when empty.
  std::optional<Rect> screenRect() const override;
  size_t triangleCount() const { return indices_.size() / 3; }

 private:
  struct Piece {  // the mesh of one segment
    int firstVertex = 0;
    int firstIndex = 0;
  };
  void dirtyAll() { rebuildFrom_ = 0; }
  struct Stroke;  // the shape of one rebuild
  // Drops the pieces of the segments to rebuild; answers the first of them.
  int keepUnchangedPieces(int segCount);
  // Builds the mesh of segment s, its texture going on from line u `u`; answers the u at its end.
  float addSegment(const Stroke& stroke, int s, float u);
  // Fills the outer gap of the unwelded corner at the end `b` of segment s.
  void fillCorner(const Stroke& stroke, int s, Vec2 b, float u1, Color32 c);
  void buildCaps(const std::vector<Vec2>& pts, int from, int to);
  Color32 segmentColor(int segment) const;
  // A vertex of the line and, with a core, its copy pulled towards `centre`.
  void addVertex(Vertex v, Vec2 centre);
  Vertex coreOf(const Vertex& v, Vec2 centre) const;

  Points points_ = std::make_shared<std::vector<Vec3>>();
  float width_ = 1;
  TexturePtr texture_;
  std::string endCap_;
  float textureScale_ = 1;
  Joins joins_ = Joins::Weld;
  LineType type_ = LineType::Continuous;
  float maxWeldDistance_ = 0;
  int endPointsUpdate_ = 0;
  Color color_ = Color::white();
  std::vector<Color32> colors_;
  bool smoothColor_ = false;
  int drawStart_ = 0;
  int drawEnd_ = 0;
  float coreFraction_ = 0;
  float coreWhiten_ = 0;
  uint32_t tileSeed_ = 0;  // picks the tile variants

  // Mesh cache: line vertices per segment, then cap vertices rebuilt each time.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Piece> pieces_;
  std::vector<Vertex> coreVertices_;  // with a core: one per line vertex, same indices
  std::vector<Vertex> capVertices_[2];
  std::vector<Vertex> capCoreVertices_[2];
  const Texture* capTexture_ = nullptr;
  int builtEnd_ = -1;
  int rebuildFrom_ = 0;
  uint64_t meshVersion_ = 0;  // unique over all lines: a new one at every rebuild
};

}  // namespace cb
