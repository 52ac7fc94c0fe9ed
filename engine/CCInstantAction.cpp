/*
 * Implements actions that take no time, each doing its whole effect in startWithTarget, plus
 * CCFollow, which moves its target on every step so a followed node stays centred. Each factory
 * makes an object, runs its init and returns null if init fails. A copy is made either by
 * freshCopy, for the parameterless actions, or by running the factory again with the stored
 * parameters. CCCallFunc and its subclasses share one startWithTarget that calls the virtual
 * execute, so each subclass only changes how the call is made.
 */
#include "engine/CCInstantAction.h"

#include <algorithm>

#include "engine/CCWinSize.h"

// CCInstantAction

platform::Ref<CCInstantAction> CCInstantAction::action() {
    // Every factory in this file has this shape: a failed init gives a null reference rather than
    // a half-made action.
    auto action = platform::make<CCInstantAction>();
    return action->init() ? action : nullptr;
}

bool CCInstantAction::init() {
    if (!CCFiniteTimeAction::init()) return false;
    // With duration 0 the action takes no share of a container's time; for example, a CCSequence
    // whose first part is instant gets a split of 0.
    duration_ = 0;
    return true;
}

bool CCInstantAction::isDone() const {
    // Done from the start, because the effect already took place in startWithTarget and nothing is
    // left for later steps.
    return true;
}

void CCInstantAction::step(ccTime) {
    update(1);
}

// Empty, since the subclasses in this file act in startWithTarget; updates sent by a container
// such as CCSequence or CCSpawn therefore change nothing.
void CCInstantAction::update(ccTime) {}

platform::Ref<CCFiniteTimeAction> CCInstantAction::reverse() const {
    // An effect with no time direction reverses to the same effect, made through this action's own
    // copy.
    return copyOf(this);
}

platform::Ref<CCAction> CCInstantAction::copy() const {
    // freshCopy asserts that the dynamic type is CCInstantAction, so a subclass that inherits this
    // copy without overriding it trips the assertion instead of silently returning a base-class
    // action.
    return freshCopy<CCInstantAction>();
}

// CCShow, CCHide, CCToggleVisibility

platform::Ref<CCShow> CCShow::action() {
    auto action = platform::make<CCShow>();
    return action->init() ? action : nullptr;
}

void CCShow::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // Visibility is set once, at start; later updates do not touch it.
    target->setVisible(true);
}

platform::Ref<CCFiniteTimeAction> CCShow::reverse() const {
    return CCHide::action();
}

platform::Ref<CCAction> CCShow::copy() const {
    return freshCopy<CCShow>();
}

platform::Ref<CCHide> CCHide::action() {
    auto action = platform::make<CCHide>();
    return action->init() ? action : nullptr;
}

void CCHide::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    target->setVisible(false);
}

platform::Ref<CCFiniteTimeAction> CCHide::reverse() const {
    return CCShow::action();
}

platform::Ref<CCAction> CCHide::copy() const {
    return freshCopy<CCHide>();
}

platform::Ref<CCToggleVisibility> CCToggleVisibility::action() {
    auto action = platform::make<CCToggleVisibility>();
    return action->init() ? action : nullptr;
}

void CCToggleVisibility::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // The current state is read when the action starts. Because no reverse is overridden, the
    // inherited reverse returns another toggle, and running a toggle twice restores the first
    // state.
    target->setVisible(!target->visible());
}

platform::Ref<CCAction> CCToggleVisibility::copy() const {
    return freshCopy<CCToggleVisibility>();
}

// CCPlace

platform::Ref<CCPlace> CCPlace::actionWithPosition(CGPoint position) {
    auto action = platform::make<CCPlace>();
    return action->initWithPosition(position) ? action : nullptr;
}

bool CCPlace::initWithPosition(CGPoint position) {
    if (!CCInstantAction::init()) return false;
    position_ = position;
    return true;
}

void CCPlace::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // The position is absolute, so running the action again puts the node in the same place, not
    // further along.
    target->setPosition(position_);
}

platform::Ref<CCAction> CCPlace::copy() const {
    // Rebuilt through the factory from the stored position, so the tag is not carried over.
    return actionWithPosition(position_);
}

// CCCallFunc, CCCallFuncN, CCCallFuncND

platform::Ref<CCCallFunc> CCCallFunc::actionWithTarget(platform::Object* target,
                                                       const platform::Selector<>& selector) {
    auto action = platform::make<CCCallFunc>();
    return action->initWithTarget(target, selector) ? action : nullptr;
}

bool CCCallFunc::initWithTarget(platform::Object* target, const platform::Selector<>& selector) {
    if (!CCInstantAction::init()) return false;
    // A null target leaves the reference empty; execute then makes no call.
    targetCallback_.reset(target);
    selector_ = selector;
    return true;
}

void CCCallFunc::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // execute is virtual, so this one method also serves CCCallFuncN and CCCallFuncND; the base
    // start runs first so that target_ holds the node before execute reads it.
    execute();
}

void CCCallFunc::execute() {
    // The call happens only when both the object and the selector are set; if either is missing,
    // nothing happens.
    if (targetCallback_ && selector_) selector_(targetCallback_.get());
}

platform::Ref<CCAction> CCCallFunc::copy() const {
    // The copy gets the same callback object and selector.
    return actionWithTarget(targetCallback_.get(), selector_);
}

platform::Ref<CCCallFuncN> CCCallFuncN::actionWithTarget(platform::Object* target,
                                                         const platform::Selector<CCNode*>& selector) {
    auto action = platform::make<CCCallFuncN>();
    return action->initWithTarget(target, selector) ? action : nullptr;
}

bool CCCallFuncN::initWithTarget(platform::Object* target, const platform::Selector<CCNode*>& selector) {
    // The base receives an empty selector. This class keeps its own selector_ of another type,
    // which hides the base's, and its execute override is the one that runs.
    if (!CCCallFunc::initWithTarget(target, platform::Selector<>())) return false;
    selector_ = selector;
    return true;
}

void CCCallFuncN::execute() {
    // target_ is the node the action was started on, passed as the selector's argument.
    if (targetCallback_ && selector_) selector_(targetCallback_.get(), target_);
}

platform::Ref<CCAction> CCCallFuncN::copy() const {
    return actionWithTarget(targetCallback_.get(), selector_);
}

namespace {
// The default call method invokes the selector directly. As a plain function it can be stored in
// the CallbackMethod pointer and replaced for each action.
void invokeSelector(platform::Object* target, const CCCallFuncND::Selector& selector, CCNode* node,
                    void* data) {
    selector(target, node, data);
}
} // namespace

platform::Ref<CCCallFuncND> CCCallFuncND::actionWithTarget(platform::Object* target, const Selector& selector,
                                                           void* data) {
    auto action = platform::make<CCCallFuncND>();
    return action->initWithTarget(target, selector, data) ? action : nullptr;
}

bool CCCallFuncND::initWithTarget(platform::Object* target, const Selector& selector, void* data) {
    // The chain through CCCallFuncN passes an empty selector, so both base selectors stay empty
    // and only this class's selector_ is used.
    if (!CCCallFuncN::initWithTarget(target, platform::Selector<CCNode*>())) return false;
    selector_ = selector;
    // Every init resets this to the default, so a custom call method must be set again after init.
    callbackMethod_ = &invokeSelector;
    data_ = data;
    return true;
}

void CCCallFuncND::execute() {
    // A call method cleared to null through setCallbackMethod silences the call.
    if (targetCallback_ && selector_ && callbackMethod_)
        callbackMethod_(targetCallback_.get(), selector_, target_, data_);
}

platform::Ref<CCAction> CCCallFuncND::copy() const {
    auto copy = actionWithTarget(targetCallback_.get(), selector_, data_);
    // The factory has reset the call method to the default, so a custom one is copied over
    // afterwards.
    if (copy) copy->setCallbackMethod(callbackMethod_);
    return copy;
}

// CCCallBlock, CCCallBlockN

platform::Ref<CCCallBlock> CCCallBlock::actionWithBlock(std::function<void()> block) {
    auto action = platform::make<CCCallBlock>();
    return action->initWithBlock(std::move(block)) ? action : nullptr;
}

bool CCCallBlock::initWithBlock(std::function<void()> block) {
    if (!CCInstantAction::init()) return false;
    block_ = std::move(block);
    return true;
}

void CCCallBlock::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // Calling an empty std::function throws bad_function_call, so an empty block is skipped
    // instead.
    if (block_) block_();
}

platform::Ref<CCAction> CCCallBlock::copy() const {
    // The std::function is copied, so the copy and this action refer to the same objects where the
    // block captured by reference.
    return actionWithBlock(block_);
}

platform::Ref<CCCallBlockN> CCCallBlockN::actionWithBlock(std::function<void(CCNode*)> block) {
    auto action = platform::make<CCCallBlockN>();
    return action->initWithBlock(std::move(block)) ? action : nullptr;
}

bool CCCallBlockN::initWithBlock(std::function<void(CCNode*)> block) {
    if (!CCInstantAction::init()) return false;
    block_ = std::move(block);
    return true;
}

void CCCallBlockN::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    // The block receives the node the action was started on.
    if (block_) block_(target);
}

platform::Ref<CCAction> CCCallBlockN::copy() const {
    return actionWithBlock(block_);
}

// CCFollow

platform::Ref<CCFollow> CCFollow::actionWithTarget(CCNode* followedNode) {
    auto action = platform::make<CCFollow>();
    return action->initWithTarget(followedNode) ? action : nullptr;
}

platform::Ref<CCFollow> CCFollow::actionWithTarget(CCNode* followedNode, CGRect worldBoundary) {
    auto action = platform::make<CCFollow>();
    return action->initWithTarget(followedNode, worldBoundary) ? action : nullptr;
}

bool CCFollow::initWithTarget(CCNode* followedNode) {
    // The node is checked first, so a null node makes init fail and the factory return null.
    // CCAction::init is used because following has no duration.
    if (!followedNode || !CCAction::init()) return false;
    followedNode_.reset(followedNode);
    boundarySet_ = false;
    boundaryFullyCovered_ = false;
    // The window size is captured once, here; steps keep using these values even if the window
    // changes later.
    CGSize winSize = ccWinSize();
    fullScreenSize_ = CGPointMake(winSize.width, winSize.height);
    halfScreenSize_ = CGPointMake(fullScreenSize_.x * 0.5f, fullScreenSize_.y * 0.5f);
    return true;
}

bool CCFollow::initWithTarget(CCNode* followedNode, CGRect rect) {
    if (!initWithTarget(followedNode)) return false;
    boundarySet_ = true;
    // The boundaries are limits on the target's position. With a 480 by 320 window and a world at
    // (0, 0) sized 1000 by 800, left is 480 - 1000 = -520, right 0, top 0 and bottom 320 - 800 =
    // -480, so x is held in -520 to 0 and y in -480 to 0.
    leftBoundary_ = fullScreenSize_.x - (rect.origin.x + rect.size.width);
    rightBoundary_ = -rect.origin.x;
    topBoundary_ = -rect.origin.y;
    bottomBoundary_ = fullScreenSize_.y - (rect.origin.y + rect.size.height);
    // A world narrower (or lower) than the window is centred.
    if (rightBoundary_ < leftBoundary_) rightBoundary_ = leftBoundary_ = (leftBoundary_ + rightBoundary_) / 2;
    if (topBoundary_ < bottomBoundary_) topBoundary_ = bottomBoundary_ = (topBoundary_ + bottomBoundary_) / 2;
    // With both axes collapsed to one value, step returns at once and never moves the target, not
    // even to that centred value.
    if (topBoundary_ == bottomBoundary_ && leftBoundary_ == rightBoundary_) boundaryFullyCovered_ = true;
    return true;
}

void CCFollow::step(ccTime) {
    // followedNode_ cannot be null here, because init refuses a null node.
    CGPoint followed = followedNode_->position();
    if (!boundarySet_) {
        // The offset puts the followed point at the window's centre. A node at (600, 100) in a 480
        // by 320 window gives (240 - 600, 160 - 100) = (-360, 60).
        target_->setPosition(CGPointMake(halfScreenSize_.x - followed.x, halfScreenSize_.y - followed.y));
        return;
    }
    if (boundaryFullyCovered_) return;
    // init ensures left is at most right and bottom at most top, so the clamp range is never
    // inverted.
    auto clamp = [](float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); };
    target_->setPosition(CGPointMake(clamp(halfScreenSize_.x - followed.x, leftBoundary_, rightBoundary_),
                                     clamp(halfScreenSize_.y - followed.y, bottomBoundary_, topBoundary_)));
}

bool CCFollow::isDone() const {
    // The action ends on its own only when the followed node stops running; until then it keeps
    // stepping.
    return !followedNode_->isRunning();
}

void CCFollow::stop() {
    target_ = nullptr;
    CCAction::stop();
}

platform::Ref<CCAction> CCFollow::copy() const {
    auto copy = platform::make<CCFollow>();
    // The plain init re-reads the window size, but every boundary and size field is then
    // overwritten with this action's values, so the copy behaves exactly as this one.
    if (!copy->initWithTarget(followedNode_.get())) return nullptr;
    copy->boundarySet_ = boundarySet_;
    copy->boundaryFullyCovered_ = boundaryFullyCovered_;
    copy->halfScreenSize_ = halfScreenSize_;
    copy->fullScreenSize_ = fullScreenSize_;
    copy->leftBoundary_ = leftBoundary_;
    copy->rightBoundary_ = rightBoundary_;
    copy->topBoundary_ = topBoundary_;
    copy->bottomBoundary_ = bottomBoundary_;
    // Unlike the other copies in this file, this one carries the tag over.
    copy->setTag(tag_);
    return copy;
}
