// A path object: outlines built once, kept, and added to a drawing context (GraphicsContext::addPath) as
// often as needed. Its elements are what it will draw, with arcs already turned into cubic curves, so a
// caller can read back where an outline went.
//
// Tangent arcs (`addArcToPoint`) follow the platform's rules for the cases that have no arc: with no
// current point the path moves to P1; when the current point lies on P1, P1 lies on P2, the three points
// are collinear or the radius is 0 (or less), it draws a line to P1.
//
// Coordinates are the caller's (points for views); nothing here fails. A path is an immutable value once
// handed to others in practice; it is not locked.
#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

enum class PathElementType { MoveToPoint, AddLineToPoint, AddCurveToPoint, CloseSubpath };

struct PathElement {
    PathElementType type;
    // One point for a move or a line, three for a curve (two control points and the end), none for a close.
    Point points[3];
};

// Receives a path's pieces: a GraphicsPath records them, a context draws them.
class PathSink {
public:
    virtual ~PathSink() = default;
    virtual bool hasCurrentPoint() const = 0;
    virtual Point currentPoint() const = 0;
    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;
    // A circular arc around `center` from `start` to `end` angle (radians, y down: growing angles turn
    // clockwise on screen); `negative` runs the other way.
    virtual void arc(Point center, float radius, float start, float end, bool negative) = 0;
};

// The tangent arc of radius `radius` between the lines (current point, p1) and (p1, p2), preceded by a
// line to its start; the degenerate cases as described at the top of this file.
void addArcToPoint(PathSink& sink, Point p1, Point p2, float radius);

class GraphicsPath : public Object {
public:
    static Ref<GraphicsPath> path() { return make<GraphicsPath>(); }
    Ref<GraphicsPath> copy() const;

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<PathElement>& elements() const { return elements_; }
    // The end of the last element (the subpath's start after a close); (0, 0) for an empty path.
    Point currentPoint() const { return current_; }
    // The smallest rectangle holding every point, control points included; the zero rectangle when empty.
    Rect boundingBox() const;

    void moveToPoint(float x, float y);
    // With no current point, a move.
    void addLineToPoint(float x, float y);
    void addCurveToPoint(float cp1x, float cp1y, float cp2x, float cp2y, float x, float y);
    void addArcToPoint(float x1, float y1, float x2, float y2, float radius);
    // A closed subpath (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    void addRect(Rect rect);
    // Elements of `other`, moved by `offset`.
    void addPath(const GraphicsPath* other, Point offset = PointZero);
    void closeSubpath();

private:
    class Recorder;
    void append(PathElementType type, Point a, Point b = {}, Point c = {});

    std::vector<PathElement> elements_;
    Point current_;
    Point subpathStart_;
};

} // namespace platform
