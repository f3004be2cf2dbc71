// The undo record: a value copied onto the stack, naming the object it concerns.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

// The numbers are written out, so reordering the entries changes no value.
enum class UndoAction : int32_t {
  CreateObject = 0,
  CreateFloodfillObject = 1,
  MoveObject = 2,
  ChangeColorOfObject = 3,
  CreateStamp = 4,
  ChangeStamp = 5,
  RemoveStamp = 6,
  CreateText = 7,
  ChangeText = 8,
  RemoveText = 9,
  RemoveSymmetryLines = 10,
};

// Snapshot of a stamp before a change: the container's local position (z 0), scale and size,
// the image's local scale (its flips), the rotation and the index in the object layer.
struct StampUndoStackObject {
  // The constructor with arguments drops the z it is given: (3, 4, 5) is kept as (3, 4, 0).
  Vec3 position;
  Vec3 containerScale{1, 1, 1};
  Vec2 containerSize;
  Vec3 flipXY{1, 1, 1};
  float prevRotationZ = 0;
  int sortOrder = 0;

  // Gives an unscaled, unflipped, unrotated snapshot, to be filled in field by field.
  StampUndoStackObject() = default;
  StampUndoStackObject(Vec3 pPosition, Vec3 pContainerScale, Vec2 pContainerSize, Vec3 pFlipXY,
                       float pPrevRotationZ, int pSortOrder)
      : position(pPosition.x, pPosition.y, 0),
        containerScale(pContainerScale),
        containerSize(pContainerSize),
        flipXY(pFlipXY),
        prevRotationZ(pPrevRotationZ),
        sortOrder(pSortOrder) {}
};

// Snapshot of a text before a change.
struct TextUndoStackObject {
  // Unlike a stamp's snapshot, this one has no constructor of its own, so the position keeps
  // whatever z is assigned.
  Vec3 prevPosition;
  Vec3 containerScale;
  Vec2 containerSize;
  float prevRotationZ = 0;
  Color prevColor = Color::white();
  std::string font;
  // Stays at -1 until a style is set, as in UndoStackObject.
  int fontStyle = -1;
  std::string text;
  int isNonLatin = 0;
  Ref<Node> chosenFontMotherBackgroundImage;
  int sortingOrder = 0;
};

// One type serves every action. Each constructor fills the fields its kind of change needs and
// leaves the rest at their defaults, so read action before trusting a field.
struct UndoStackObject {
  // Empty when the record was built from a line name, or from a null node.
  Ref<Node> undoObject;
  UndoAction action = UndoAction::CreateObject;
  Color prevColor = Color::white();
  // This and the next three fields are set together by the constructor that takes no node; in the
  // other records they stay empty, 0 or false.
  std::string firstPartOfLineName;
  int numberOffLines = 0;
  int mandalaPointsUndoCounter = 0;
  bool isMirrorPencil = false;
  Vec3 prevPosition;
  Vec3 containerScale;
  Vec2 containerSize;
  // The default has z 0, while a stamp's snapshot brings its own z, 1 by default, and a text
  // record sets all three to 0.
  Vec3 flipXY{1, 1, 0};
  float prevRotationZ = 0;
  int sortingOrder = 0;
  std::string font;
  int fontStyle = -1;
  std::string text;
  int isNonLatin = 0;
  Ref<Node> chosenFontMotherBackgroundImage;

  UndoStackObject(Node* object, UndoAction a) : undoObject(refOf(object)), action(a) {}
  // The third argument's type picks the meaning: a Vec3 is stored as the earlier position, a Color
  // as the earlier colour.
  UndoStackObject(Node* object, UndoAction a, Vec3 position)
      : undoObject(refOf(object)), action(a), prevPosition(position) {}
  UndoStackObject(Node* object, UndoAction a, Color color)
      : undoObject(refOf(object)), action(a), prevColor(color) {}
  // No node is held here; the lines are described by the first part of their name and their
  // number.
  UndoStackObject(UndoAction a, std::string firstPartOfName, int lines, int pointsUndoCounter,
                  bool isMirrored)
      : action(a),
        firstPartOfLineName(std::move(firstPartOfName)),
        numberOffLines(lines),
        mandalaPointsUndoCounter(pointsUndoCounter),
        isMirrorPencil(isMirrored) {}
  // Copies the snapshot, whose sortOrder becomes sortingOrder. The colour stays white and the text
  // fields keep their defaults.
  UndoStackObject(Node* object, UndoAction a, const StampUndoStackObject& s)
      : undoObject(refOf(object)),
        action(a),
        prevPosition(s.position),
        containerScale(s.containerScale),
        containerSize(s.containerSize),
        flipXY(s.flipXY),
        prevRotationZ(s.prevRotationZ),
        sortingOrder(s.sortOrder) {}
  // Fills the font and text fields as well, and the earlier colour. flipXY is zeroed explicitly,
  // since its default would be (1, 1, 0).
  UndoStackObject(Node* object, UndoAction a, const TextUndoStackObject& t)
      : undoObject(refOf(object)),
        action(a),
        prevColor(t.prevColor),
        prevPosition(t.prevPosition),
        containerScale(t.containerScale),
        containerSize(t.containerSize),
        flipXY(0, 0, 0),
        prevRotationZ(t.prevRotationZ),
        sortingOrder(t.sortingOrder),
        font(t.font),
        fontStyle(t.fontStyle),
        text(t.text),
        isNonLatin(t.isNonLatin),
        chosenFontMotherBackgroundImage(t.chosenFontMotherBackgroundImage) {}

 private:
  // Lets the constructors accept a null node, which becomes an empty reference instead of a call
  // through null.
  static Ref<Node> refOf(Node* n) { return n != nullptr ? n->ref() : Ref<Node>(); }
};

}  // namespace cb
