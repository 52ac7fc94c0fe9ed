// One drawn path: the points its person walks through (pixels of the GL surface), consumed from the front
// as the person reaches them, and the brown line drawn from the person through them (and on to the finger
// while the player still draws). An end point lies on a toilet. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/CCNode.h"

struct PathPoint {
    CGPoint location;
    bool end;
};

class Path : public CCNode {
public:
    static platform::Ref<Path> path();
    bool init() override;

    void addPoint(CGPoint point);
    void addEndPoint(CGPoint point);
    void addPathPoint(PathPoint point);
    int getNumPoints() const { return int(pathPoints_.size()); }
    // The index must hold a point.
    PathPoint getPathPointAtIndex(int index) const;
    PathPoint getFirstPathPoint() const { return getPathPointAtIndex(0); }
    CGPoint getLastPointLocation() const { return getPathPointAtIndex(getNumPoints() - 1).location; }
    void removeFirstPoint();
    void removeAllPoints() { pathPoints_.clear(); }
    void removePath();
    // The player stopped drawing; an empty path then takes itself off the scene.
    void endPathDrawing();

    CGPoint objectPosition() const { return objectPosition_; }
    void setObjectPosition(CGPoint p) { objectPosition_ = p; }
    CGPoint drawingEndPoint() const { return drawingEndPoint_; }
    void setDrawingEndPoint(CGPoint p) { drawingEndPoint_ = p; }
    // 0 not drawn, 1 thick, 2 thin.
    int lineStyle() const { return lineStyle_; }
    void setLineStyle(int style) { lineStyle_ = style; }
    int lineStyleWhileDrawing() const { return lineStyleWhileDrawing_; }
    void setLineStyleWhileDrawing(int style) { lineStyleWhileDrawing_ = style; }
    bool isUserStillDrawingThisPath() const { return isUserStillDrawingThisPath_; }

    std::string description() const override;
    void draw() override;
    void applyLineStyle(int style);
    void resetOpenGL();

private:
    std::vector<PathPoint> pathPoints_;
    CGPoint objectPosition_{};
    CGPoint drawingEndPoint_{};
    int lineStyle_ = 1;
    int lineStyleWhileDrawing_ = 2;
    bool isUserStillDrawingThisPath_ = true;
};
