// Grid actions: interval actions that put a grid on their target when they start and move its vertices on
// every update, so the node and its subtree are drawn as one deformed picture; the amplitude actions that
// drive another grid action's strength over time; and the two instant actions that grant a grid reuse or
// switch it off.
//
// A started grid action puts a new grid on its target and switches it on; the grid stays there, active,
// after the action ends (the last frame of the effect keeps being drawn) until a CCStopGrid or another grid
// action replaces it. A target whose active grid was granted reuse (CCReuseGrid) keeps that grid instead,
// and the action starts from the vertices the grid shows now.
//
// When no grid can be made (see CCGrid.h) the action logs one line at its start, leaves the target drawn
// plainly and updates nothing, so sequences and transitions built on it still run to their end.
//
// Copies are fresh actions built from the construction arguments. Units: durations in seconds, grid sizes
// in cells. Main thread only.
#pragma once

#include "engine/CCGrid.h"
#include "engine/CCInstantAction.h"
#include "engine/CCIntervalAction.h"
#include "engine/ccTypes.h"

class CCGridAction : public CCIntervalAction {
public:
    // Asserts a grid size this kind of grid can hold (see CCGrid.h).
    bool initWithSize(ccGridSize gridSize, ccTime duration);

    // Installs the grid on the target (or reuses the target's); raises "GridBase" / "Cannot reuse grid"
    // when the target's active grid was granted reuse but is of another size or kind.
    void startWithTarget(CCNode* target) override;
    // The effect; none in the base.
    void update(ccTime t) override;
    // The grid this action needs, of its grid size; null when it cannot be made. The base raises "GridBase"
    // / "Abstract class needs implementation".
    virtual platform::Ref<CCGridBase> grid() const;
    // The action played backwards (a copy of it inside a CCReverseTime).
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    ccGridSize gridSize() const { return gridSize_; }
    void setGridSize(ccGridSize gridSize) { gridSize_ = gridSize; }

protected:
    template <class T> static platform::Ref<T> actionOf(ccGridSize gridSize, ccTime duration) {
        auto action = platform::make<T>();
        return action->initWithSize(gridSize, duration) ? action : nullptr;
    }
    // The copy of a class built from its grid size and duration alone. Asserts that T is this action's
    // class, so a subclass with arguments of its own cannot lose them by forgetting to override copy().
    template <class T> platform::Ref<T> sizeCopy() const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy",
                        std::string(className()).c_str());
        return actionOf<T>(gridSize_, duration_);
    }
    // Whether a grid of that size is one this action's grids can be.
    virtual bool fitsIndices(ccGridSize gridSize) const;
    // Whether `grid` is of the class this action makes, or a subclass of it.
    virtual bool isGridKind(const CCGridBase* grid) const;
    // Whether the last start left the target with a grid of this action.
    bool hasGrid() const { return hasGrid_; }

    ccGridSize gridSize_{};

private:
    bool hasGrid_ = false;
};

// Grid actions on a CCGrid3D: one vertex per grid point.
class CCGrid3DAction : public CCGridAction {
public:
    // A flat grid: the node is drawn through it unchanged.
    static platform::Ref<CCGrid3DAction> actionWithSize(ccGridSize gridSize, ccTime duration);

    platform::Ref<CCGridBase> grid() const override;
    platform::Ref<CCAction> copy() const override;

    // The target's grid, through which the effect runs; the action must have a grid (assertion).
    ccVertex3F vertex(ccGridSize pos) const;
    ccVertex3F originalVertex(ccGridSize pos) const;
    void setVertex(ccGridSize pos, ccVertex3F vertex);

protected:
    bool fitsIndices(ccGridSize gridSize) const override;
    bool isGridKind(const CCGridBase* grid) const override;
    // The grid the effect writes: the target's CCGrid3D, or null when the start left it without one.
    CCGrid3D* targetGrid() const;
};

// Grid actions on a CCTiledGrid3D: four corners per cell.
class CCTiledGrid3DAction : public CCGridAction {
public:
    // A flat grid: the node is drawn through it unchanged.
    static platform::Ref<CCTiledGrid3DAction> actionWithSize(ccGridSize gridSize, ccTime duration);

    platform::Ref<CCGridBase> grid() const override;
    platform::Ref<CCAction> copy() const override;

    // The target's grid, through which the effect runs; the action must have a grid (assertion).
    ccQuad3 tile(ccGridSize pos) const;
    ccQuad3 originalTile(ccGridSize pos) const;
    void setTile(ccGridSize pos, const ccQuad3& coords);

protected:
    bool fitsIndices(ccGridSize gridSize) const override;
    bool isGridKind(const CCGridBase* grid) const override;
    // The grid the effect writes: the target's CCTiledGrid3D, or null when the start left it without one.
    CCTiledGrid3D* targetGrid() const;
};

// Amplitude actions: each runs an inner action with an amplitude (CCIntervalAction::setAmplitudeRate) on
// the same target over its own duration, setting the inner action's rate before each of its updates from
// the progress t: t^rate (accelerating), (1 − t)^rate (decelerating), or up to 1 at the middle and back
// down, (2t folded at 1)^rate. An inner action without an amplitude raises on the first update.
class CCAccelDeccelAmplitude : public CCIntervalAction {
public:
    // Null when the action is null.
    static platform::Ref<CCAccelDeccelAmplitude> actionWithAction(CCIntervalAction* action, ccTime duration);
    bool initWithAction(CCIntervalAction* action, ccTime duration);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    // The same kind and rate over the inner action's reverse.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    // 1 after init.
    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    CCIntervalAction* innerAction() const { return other_.get(); }

private:
    float rate_ = 1;
    platform::Ref<CCIntervalAction> other_;
};

class CCAccelAmplitude : public CCIntervalAction {
public:
    // Null when the action is null.
    static platform::Ref<CCAccelAmplitude> actionWithAction(CCIntervalAction* action, ccTime duration);
    bool initWithAction(CCIntervalAction* action, ccTime duration);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    CCIntervalAction* innerAction() const { return other_.get(); }

private:
    float rate_ = 1;
    platform::Ref<CCIntervalAction> other_;
};

class CCDeccelAmplitude : public CCIntervalAction {
public:
    // Null when the action is null.
    static platform::Ref<CCDeccelAmplitude> actionWithAction(CCIntervalAction* action, ccTime duration);
    bool initWithAction(CCIntervalAction* action, ccTime duration);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    CCIntervalAction* innerAction() const { return other_.get(); }

private:
    float rate_ = 1;
    platform::Ref<CCIntervalAction> other_;
};

// Grants the target's active grid `times` more reuses: that many grid actions starting on it next keep it
// and start from its current vertices. Nothing for a target without an active grid.
class CCReuseGrid : public CCInstantAction {
public:
    static platform::Ref<CCReuseGrid> actionWithTimes(int times);
    bool initWithTimes(int times);
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;

    int times() const { return times_; }

private:
    int times_ = 0;
};

// Switches the target's active grid off (the director's projection is back); the node keeps the grid
// object. Nothing for a target without an active grid.
class CCStopGrid : public CCInstantAction {
public:
    static platform::Ref<CCStopGrid> action();
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;
};
