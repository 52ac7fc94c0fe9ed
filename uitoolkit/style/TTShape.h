// Shapes: the outlines that fills, borders, shadows and masks follow. A shape adds its whole outline to
// the current path of the current drawing context (GraphicsContext::current()), or its inverse (a frame
// around the outline, for inner shadows), or one edge at a time (for borders lit from one side), and says
// what insets its outline needs for content.
//
// Coordinates are points, y down; light directions are integer degrees, and "above 90" compares them as
// unsigned numbers, so a negative direction counts as above. A radius of `ttkRounded` means half the
// height, rounded. With no current context, nothing is drawn. Shapes hold only numbers; main thread only,
// like every style.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

inline constexpr float ttkRounded = -1.0f;
// The depth of an arrow's point is floor(height / kArrowPointWidth).
inline constexpr float kArrowPointWidth = 2.8f;
// The rounding at an arrow's point is kArrowRadius times the corner radius.
inline constexpr float kArrowRadius = 2.0f;
// Degrees.
inline constexpr int kDefaultLightSource = 125;

class TTShape : public platform::Object {
public:
    virtual platform::EdgeInsets insetsForSize(platform::Size size);
    // One edge each, added to the current path in coordinates already moved to the rectangle's origin by
    // `openPath`. They neither open nor close a path: the caller opens once, adds and strokes edges, and
    // restores the state itself. Empty in the base.
    virtual void addTopEdgeToPath(platform::Rect rect, int lightSource);
    virtual void addRightEdgeToPath(platform::Rect rect, int lightSource);
    virtual void addBottomEdgeToPath(platform::Rect rect, int lightSource);
    virtual void addLeftEdgeToPath(platform::Rect rect, int lightSource);
    // The closed outline, and the inverse, of `rect`. Empty in the base.
    virtual void addToPath(platform::Rect rect);
    virtual void addInverseToPath(platform::Rect rect);
    // Saves the context's state, moves its origin to the rectangle's corner and begins a new path;
    // `closePath` closes the subpath and restores the state (the path stays, where it was drawn).
    virtual void openPath(platform::Rect rect);
    virtual void closePath(platform::Rect rect);
};
