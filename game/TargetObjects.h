// The toilets persons must reach: invisible nodes of the play scene, one per toilet of the current level,
// with a reach radius, a type (the node's tag: 3 men's, 4 women's, 5 wheelchair-accessible, 6 men's and
// women's) and a number on the level. The pictures belong to the foreground. Positions and radii are
// pixels of the GL surface. Main thread only.
#pragma once

#include "engine/CCNode.h"

class TargetObject : public CCNode {
public:
    static platform::Ref<TargetObject> targetObjectWithRadius(float radius);
    bool initWithRadius(float radius);

    // The toilet's number on its level (0 where the level gives none); picks a person's way out.
    int tagtag() const { return tagtag_; }
    void setTagtag(int tagtag) { tagtag_ = tagtag; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    void draw() override {}

private:
    int tagtag_ = 0;
    float radius_ = 0;
};

class TargetObjects : public CCNode {
public:
    // The current level's toilets (none for a level outside 1-5).
    static platform::Ref<TargetObjects> targetObjects();
    bool init() override;

    // The first toilet in child order of the type (0: any of types 3-6) whose position lies closer to
    // `point` than its radius plus `range` (strictly), or null. `previous` is not used.
    TargetObject* targetCloseToPoint(CGPoint point, CGPoint previous, int type, float range) const;
    TargetObject* targetCloseToPoint(CGPoint point, CGPoint previous, int type) const {
        return targetCloseToPoint(point, previous, type, 0);
    }
    bool isPointCloseToTarget(CGPoint point, CGPoint previous, int type) const;
    // Whether a toilet of the type (0: any) stands exactly at `point`: a path's end point lies there.
    bool isPointAtTarget(CGPoint point, int type) const;

private:
    void initTargetsForLevel(int level);
};
