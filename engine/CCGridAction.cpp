/*
 * Gives a target node a grid when a grid action starts, then lets the effect read and write that
 * grid's vertices or tiles through the action. CCGridAction::startWithTarget either keeps a grid
 * the target was granted reuse of or builds a new one through the virtual grid(). The 3D and tiled
 * subclasses supply the grid class, size check and kind check, and reach the grid through the
 * target on every access, so vertex and tile calls are only valid after a start that left
 * hasGrid() true. The amplitude actions wrap an inner action and set its amplitude rate before
 * each update. The two instant actions change the reuse count and active flag held by the target's
 * grid.
 */
#include "engine/CCGridAction.h"

#include <cmath>
#include <string>

#include "engine/CCNode.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

// ---- CCGridAction

bool CCGridAction::initWithSize(ccGridSize gridSize, ccTime duration) {
    // fitsIndices is virtual, so a CCGrid3DAction or CCTiledGrid3DAction checks the size against
    // its own grid class here.
    PLATFORM_ASSERT(fitsIndices(gridSize), "Invalid grid size %dx%d", gridSize.x, gridSize.y);
    if (!initWithDuration(duration)) return false;
    gridSize_ = gridSize;
    return true;
}

// Any size with at least one cell on each side passes in the base, e.g. 1×1 does and 0×5 does not.
bool CCGridAction::fitsIndices(ccGridSize gridSize) const {
    return gridSize.x >= 1 && gridSize.y >= 1;
}

// The base matches no grid, so a bare CCGridAction on a target with granted reuse always raises.
bool CCGridAction::isGridKind(const CCGridBase*) const {
    return false;
}

void CCGridAction::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // Cleared first, so a start that ends without a grid leaves targetGrid() returning null rather
    // than a grid from an earlier start.
    hasGrid_ = false;

    CCGridBase* targetGrid = target->grid();
    // Once reuse was granted, the grid is never replaced. It must be active, of the same size and
    // of a matching kind, or the start raises. For example, a CCGrid3D of 15×10 with reuse granted
    // makes a 16×12 CCGrid3DAction raise, and so does a tiled action on it.
    if (targetGrid && targetGrid->reuseGrid() > 0) {
        if (targetGrid->active() && targetGrid->gridSize() == gridSize_ && isGridKind(targetGrid)) {
            targetGrid->reuse();
            hasGrid_ = true;
            return;
        }
        throw platform::Exception(kCCGridBaseException, "Cannot reuse grid");
    }

    // The new grid is built before the old one is switched off. A throwing grid() (the base)
    // therefore leaves the target's grid as it was.
    Ref<CCGridBase> newGrid = grid();
    // The old grid is switched off even when no new grid can be made, so the node is drawn plainly
    // instead of frozen in an earlier effect.
    if (targetGrid && targetGrid->active()) targetGrid->setActive(false);
    if (!newGrid) {
        CCLOG("%s: no grid could be made, so the node is drawn without the effect",
              std::string(className()).c_str());
        return;
    }
    // The grid is attached before it is switched on, so the target never holds an active grid that
    // is not its own.
    target->setGrid(newGrid.get());
    newGrid->setActive(true);
    hasGrid_ = true;
}

void CCGridAction::update(ccTime) {}

Ref<CCGridBase> CCGridAction::grid() const {
    throw platform::Exception(kCCGridBaseException, kCCAbstractReason);
}

Ref<CCFiniteTimeAction> CCGridAction::reverse() const {
    // The reverse plays a separate copy, so running it never shares progress or grid state with
    // this action.
    Ref<CCAction> forward = copy();
    return CCReverseTime::actionWithAction(static_cast<CCFiniteTimeAction*>(forward.get()));
}

Ref<CCAction> CCGridAction::copy() const {
    // sizeCopy asserts that this object is exactly a CCGridAction, so subclasses must override
    // copy().
    return sizeCopy<CCGridAction>();
}

// ---- CCGrid3DAction

Ref<CCGrid3DAction> CCGrid3DAction::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCGrid3DAction>(gridSize, duration);
}

Ref<CCGridBase> CCGrid3DAction::grid() const {
    return CCGrid3D::gridWithSize(gridSize_);
}

Ref<CCAction> CCGrid3DAction::copy() const {
    return sizeCopy<CCGrid3DAction>();
}

bool CCGrid3DAction::fitsIndices(ccGridSize gridSize) const {
    return CCGrid3D::isValidSize(gridSize);
}

bool CCGrid3DAction::isGridKind(const CCGridBase* grid) const {
    return dynamic_cast<const CCGrid3D*>(grid) != nullptr;
}

CCGrid3D* CCGrid3DAction::targetGrid() const {
    // Null before any start, after a start that made no grid, or when the target's grid has since
    // been replaced by one of another class.
    if (!hasGrid() || !target_) return nullptr;
    return dynamic_cast<CCGrid3D*>(target_->grid());
}

ccVertex3F CCGrid3DAction::vertex(ccGridSize pos) const {
    CCGrid3D* grid = targetGrid();
    // Effects must not call this when the start left no grid; the assertion catches it rather than
    // dereferencing null.
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    return grid->vertex(pos);
}

ccVertex3F CCGrid3DAction::originalVertex(ccGridSize pos) const {
    CCGrid3D* grid = targetGrid();
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    return grid->originalVertex(pos);
}

void CCGrid3DAction::setVertex(ccGridSize pos, ccVertex3F vertex) {
    CCGrid3D* grid = targetGrid();
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    grid->setVertex(pos, vertex);
}

// ---- CCTiledGrid3DAction

Ref<CCTiledGrid3DAction> CCTiledGrid3DAction::actionWithSize(ccGridSize gridSize, ccTime duration) {
    return actionOf<CCTiledGrid3DAction>(gridSize, duration);
}

Ref<CCGridBase> CCTiledGrid3DAction::grid() const {
    return CCTiledGrid3D::gridWithSize(gridSize_);
}

Ref<CCAction> CCTiledGrid3DAction::copy() const {
    return sizeCopy<CCTiledGrid3DAction>();
}

bool CCTiledGrid3DAction::fitsIndices(ccGridSize gridSize) const {
    return CCTiledGrid3D::isValidSize(gridSize);
}

bool CCTiledGrid3DAction::isGridKind(const CCGridBase* grid) const {
    return dynamic_cast<const CCTiledGrid3D*>(grid) != nullptr;
}

CCTiledGrid3D* CCTiledGrid3DAction::targetGrid() const {
    if (!hasGrid() || !target_) return nullptr;
    return dynamic_cast<CCTiledGrid3D*>(target_->grid());
}

ccQuad3 CCTiledGrid3DAction::tile(ccGridSize pos) const {
    CCTiledGrid3D* grid = targetGrid();
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    return grid->tile(pos);
}

ccQuad3 CCTiledGrid3DAction::originalTile(ccGridSize pos) const {
    CCTiledGrid3D* grid = targetGrid();
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    return grid->originalTile(pos);
}

void CCTiledGrid3DAction::setTile(ccGridSize pos, const ccQuad3& coords) {
    CCTiledGrid3D* grid = targetGrid();
    PLATFORM_ASSERT(grid, "The action's target has no grid of its own");
    grid->setTile(pos, coords);
}

// ---- Amplitude actions

namespace {

// The same kind of amplitude action, at the same rate, over `inner`.
template <class T> Ref<T> amplitudeOver(CCFiniteTimeAction* inner, ccTime duration, float rate) {
    // The inner action's reverse or copy must still be an interval action to be wrapped again.
    auto* interval = dynamic_cast<CCIntervalAction*>(inner);
    PLATFORM_ASSERT(interval, "An amplitude action needs an interval action");
    Ref<T> action = T::actionWithAction(interval, duration);
    // actionWithAction resets the rate to 1 in init, so the original rate is put back afterwards.
    if (action) action->setRate(rate);
    return action;
}

} // namespace

// The three amplitude classes share everything but update. The inner action starts on the same
// target after the outer one. It stops before the outer one. It is held by a reference that keeps
// it alive as long as the wrapper.
#define CC_AMPLITUDE_ACTION_COMMON(Class)                                                                    \
    Ref<Class> Class::actionWithAction(CCIntervalAction* action, ccTime duration) {                          \
        if (!action) return nullptr;                                                                         \
        auto amplitude = platform::make<Class>();                                                            \
        return amplitude->initWithAction(action, duration) ? amplitude : nullptr;                            \
    }                                                                                                        \
    bool Class::initWithAction(CCIntervalAction* action, ccTime duration) {                                  \
        if (!action || !initWithDuration(duration)) return false;                                            \
        rate_ = 1;                                                                                           \
        other_.reset(action);                                                                                \
        return true;                                                                                         \
    }                                                                                                        \
    void Class::startWithTarget(CCNode* target) {                                                            \
        CCIntervalAction::startWithTarget(target);                                                           \
        other_->startWithTarget(target);                                                                     \
    }                                                                                                        \
    void Class::stop() {                                                                                     \
        other_->stop();                                                                                      \
        CCIntervalAction::stop();                                                                            \
    }                                                                                                        \
    Ref<CCFiniteTimeAction> Class::reverse() const {                                                         \
        Ref<CCFiniteTimeAction> inner = other_->reverse();                                                   \
        return amplitudeOver<Class>(inner.get(), duration_, rate_);                                          \
    }                                                                                                        \
    Ref<CCAction> Class::copy() const {                                                                      \
        Ref<CCIntervalAction> inner = copyOf(other_.get());                                                  \
        return amplitudeOver<Class>(inner.get(), duration_, rate_);                                          \
    }

CC_AMPLITUDE_ACTION_COMMON(CCAccelDeccelAmplitude)
CC_AMPLITUDE_ACTION_COMMON(CCAccelAmplitude)
CC_AMPLITUDE_ACTION_COMMON(CCDeccelAmplitude)

#undef CC_AMPLITUDE_ACTION_COMMON

void CCAccelDeccelAmplitude::update(ccTime t) {
    // f rises from 0 to 1 over the first half and falls back over the second. With rate 2, t =
    // 0.25 gives f = 0.5 and a rate of 0.25; t = 0.75 gives f = 2 − 1.5 = 0.5 and the same 0.25; t
    // = 0.5 gives 1.
    float f = t * 2;
    if (f > 1) f = 2 - f;
    // The rate is set before the inner update, so the update at t already uses the rate for t.
    other_->setAmplitudeRate(powf(f, rate_));
    other_->update(t);
}

void CCAccelAmplitude::update(ccTime t) {
    // With rate 2, t = 0.5 gives 0.25 and t = 1 gives full amplitude.
    other_->setAmplitudeRate(powf(t, rate_));
    other_->update(t);
}

void CCDeccelAmplitude::update(ccTime t) {
    // The mirror of the accelerating case: with rate 2, t = 0.5 gives 0.25 and t = 1 gives 0, so
    // the effect flattens out by the end.
    other_->setAmplitudeRate(powf(1 - t, rate_));
    other_->update(t);
}

// ---- CCReuseGrid, CCStopGrid

Ref<CCReuseGrid> CCReuseGrid::actionWithTimes(int times) {
    auto action = platform::make<CCReuseGrid>();
    return action->initWithTimes(times) ? action : nullptr;
}

bool CCReuseGrid::initWithTimes(int times) {
    if (!init()) return false;
    times_ = times;
    return true;
}

void CCReuseGrid::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    CCGridBase* grid = target->grid();
    // Grants add up: a grid with 1 reuse left and times 2 ends with 3. An inactive or absent grid
    // is left untouched.
    if (grid && grid->active()) grid->setReuseGrid(grid->reuseGrid() + times_);
}

Ref<CCAction> CCReuseGrid::copy() const {
    // The copy is rebuilt from times alone; it grants again when it runs, independently of this
    // action.
    return actionWithTimes(times_);
}

Ref<CCStopGrid> CCStopGrid::action() {
    auto action = platform::make<CCStopGrid>();
    return action->init() ? action : nullptr;
}

void CCStopGrid::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    CCGridBase* grid = target->grid();
    // Only the active flag changes. The grid object stays on the node, and a later grid action
    // replaces it.
    if (grid && grid->active()) grid->setActive(false);
}

Ref<CCAction> CCStopGrid::copy() const {
    // CCStopGrid has no arguments, so a fresh action is a full copy.
    return freshCopy<CCStopGrid>();
}
