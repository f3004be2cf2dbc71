// The look of the toolset around an object in edit mode (stamps, texts): a thin rounded
// outline a margin beyond the object, with round icon buttons and handles on its corners and
// edges. Sizes are in the toolset's own units; the object keeps them at their size on screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/node.h"

namespace cb {

class Button;
class EventTrigger;

namespace toolset_look {
// The colours of the colouring screen.
inline constexpr Color kAccent{0.48f, 0.40f, 0.86f, 1};
inline constexpr Color kDanger{0.93f, 0.36f, 0.36f, 1};
inline constexpr Color kConfirm{0.30f, 0.74f, 0.45f, 1};
inline constexpr Color kFace{1, 1, 1, 1};
// The visible disc of a control, as a part of its touch area.
inline constexpr float kDiscFraction = 0.84f;
}  // namespace toolset_look

// Fraction f of the screen height for a handle: 8 % on screens of 3.6 inches and smaller,
// 5 % on 10 inches and larger (and when the density is unknown), in between along the
// diagonal.
float ToolsetHandleFraction(const Screen& screen);

// The glyph of a Material icon, also for the few the toolsets use that the shared table
// lacks; empty when unknown.
std::string ToolsetIconGlyph(std::string_view name);

// How a control looks: the disc's colour and the icon's.
struct ToolsetControlLook {
  Color face = toolset_look::kFace;
  Color ink = toolset_look::kAccent;
};

// Where a control sits: `anchor` is a corner or an edge's middle of the frame's rectangle
// (0, 0.5 or 1 on each axis).
struct ToolsetPlace {
  Vec2 anchor;
};

// A frame node, inactive, stretched `margin` beyond its parent's rectangle on every side,
// with a thin rounded outline (an accent line on a light halo) that takes no touches.
Node* MakeToolsetFrame(World& world, Node* parent, float margin);

// A round button with an icon, `size` square (its touch area), on the frame at `place`.
// The caller binds its click.
Button* MakeToolsetButton(World& world, Node* frame, const std::string& name, ToolsetPlace place,
                          float size, std::string_view icon, ToolsetControlLook look = {});

// A round handle with an icon: its trigger's pointerDown and pointerUp report the press and
// the release (also when the finger has left it).
EventTrigger* MakeToolsetHandle(World& world, Node* frame, const std::string& name,
                                ToolsetPlace place, float size, std::string_view icon,
                                ToolsetControlLook look = {});

// The icon of a control, to turn it (a flip icon a quarter round for the other axis).
Node* ToolsetControlIcon(Node& control);

// Puts a control back on its place for the frame's present size. Each disc keeps `clearance`
// away from the object (the rectangle `margin` inside the frame), pushed out along the
// diagonal at a corner and straight out at an edge; a control on an edge's middle also keeps
// clear of discs of its size on that edge's corners, moving further out on a small frame.
void PlaceToolsetControl(Node& control, ToolsetPlace place, float margin, float clearance = 6);

}  // namespace cb
