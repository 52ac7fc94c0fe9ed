/*
 * Implements the scene-graph node. Geometry setters store values and mark three cached transforms
 * stale, and the transform getters rebuild each cache only when it is read. Children live in an
 * array sorted by z order, and a child's parent pointer is set while it is in that array. Adding
 * and removing pair the list change with onEnter, onExit and cleanup according to the running
 * state. visit draws the tree each frame, and actions and timers go to the shared action manager
 * and scheduler, paused while the node is not running.
 */
#include "engine/CCNode.h"

#include <cstdint>

#include "engine/CCActionManager.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/Support/TransformUtils.h"
#include "engine/Support/ccGLMatrix.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Touch.h"

platform::Ref<CCNode> CCNode::node() {
    return create<CCNode>();
}

CCNode::CCNode() = default;

// Each child's parent pointer is cleared so that a child still referenced elsewhere keeps no
// pointer to this destroyed node.
CCNode::~CCNode() {
    if (children_) {
        for (CCNode* child : children_->as<CCNode>())
            child->parent_ = nullptr;
    }
}

// Resets only the geometric fields and flags. Children, camera, grid, user data and timers are not
// touched, so a second call returns a node to the origin state without detaching anything.
bool CCNode::init() {
    position_ = CGPointZero;
    rotation_ = 0;
    scaleX_ = scaleY_ = 1;
    anchorPoint_ = anchorPointInPixels_ = CGPointZero;
    contentSize_ = CGSizeZero;
    isRelativeAnchorPoint_ = true;
    vertexZ_ = 0;
    zOrder_ = 0;
    tag_ = kCCNodeTagInvalid;
    visible_ = true;
    isRunning_ = false;
    markTransformsDirty();
    return true;
}

// ---- Properties

void CCNode::setPosition(CGPoint position) {
    position_ = position;
    markTransformsDirty();
}

void CCNode::setRotation(float rotation) {
    rotation_ = rotation;
    markTransformsDirty();
}

float CCNode::scale() const {
    PLATFORM_ASSERT(scaleX_ == scaleY_, "CCNode#scale. ScaleX != ScaleY. Don't know which one to return");
    return scaleX_;
}

void CCNode::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformsDirty();
}

void CCNode::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformsDirty();
}

void CCNode::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformsDirty();
}

void CCNode::setAnchorPoint(CGPoint anchorPoint) {
    if (anchorPoint == anchorPoint_) return;
    anchorPoint_ = anchorPoint;
    // Pixels follow from fractions: anchor (0.5, 0.5) on content 100x50 gives (50, 25), and
    // setContentSize recomputes the same product.
    anchorPointInPixels_ = ccp(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    markTransformsDirty();
}

void CCNode::setContentSize(CGSize contentSize) {
    if (contentSize == contentSize_) return;
    contentSize_ = contentSize;
    anchorPointInPixels_ = ccp(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    markTransformsDirty();
}

void CCNode::setIsRelativeAnchorPoint(bool relative) {
    isRelativeAnchorPoint_ = relative;
    markTransformsDirty();
}

void CCNode::setVertexZ(float vertexZ) {
    // Neither vertexZ nor visibility enters the cached 2D transforms, so no cache is marked stale.
    vertexZ_ = vertexZ;
}

void CCNode::setVisible(bool visible) {
    visible_ = visible;
}

CCCamera* CCNode::camera() {
    // Made lazily: transform applies a camera only when camera_ exists, so a node that never asks
    // for one skips that work.
    if (!camera_) camera_ = platform::make<CCCamera>();
    return camera_.get();
}

// ---- Children

CCNode* CCNode::addChild(CCNode* child, int z, int tag) {
    if (!child) return nullptr;
    // The child's reference count and its parent, z and tag fields lie on different cache lines: fetch both
    // at once, since the atomic retain further down would otherwise wait for its line only after the check
    // below has waited for the other (what made adds of many cold nodes slow).
    __builtin_prefetch(reinterpret_cast<const char*>(static_cast<platform::Object*>(child)), 1);
    PLATFORM_ASSERT(child->parent_ == nullptr, "child already added. It can't be added again");

    // The array is made with the first child, which is why children() can answer null.
    if (!children_) children_ = CCArray::arrayWithCapacity(4);
    insertChild(child, z);
    child->tag_ = tag;
    child->parent_ = this;
    // A child added to a running node enters at once. A child added to a node that is not running
    // enters later, through the parent's own onEnter.
    if (isRunning_) child->onEnter();
    return this;
}

CCNode* CCNode::addChild(CCNode* child, int z) {
    if (!child) return nullptr;
    // Keeps the child's current tag; the one-argument overload below also keeps its current z
    // order.
    return addChild(child, z, child->tag_);
}

CCNode* CCNode::addChild(CCNode* child) {
    if (!child) return nullptr;
    return addChild(child, child->zOrder_, child->tag_);
}

void CCNode::insertChild(CCNode* child, int z) {
    // After the last child of z order <= z. The children are sorted by z, so the search runs from the end,
    // where most children go (a child of the highest z order so far is appended at once).
    unsigned index = children_->count();
    platform::Object** items = children_->data()->items;
    // Example: with z orders [-1, 0, 0, 2] and z 0, index moves from 4 to 3 and stops at the
    // second 0, so the child goes after both existing 0s.
    while (index > 0 && static_cast<CCNode*>(items[index - 1])->zOrder_ > z)
        --index;
    children_->insertObject(child, index);
    child->zOrder_ = z;
}

CCNode* CCNode::getChildByTag(int tag) const {
    PLATFORM_ASSERT(tag != kCCNodeTagInvalid, "Invalid tag");
    if (!children_) return nullptr;
    // Linear scan in drawing order, so among children sharing a tag the one drawn first is
    // answered.
    for (CCNode* child : children_->as<CCNode>())
        if (child->tag_ == tag) return child;
    return nullptr;
}

void CCNode::removeChild(CCNode* child, bool cleanup) {
    // A node's parent is set exactly while it is in the parent's list: no search needed to know.
    if (!child || !children_ || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    PLATFORM_ASSERT(tag != kCCNodeTagInvalid, "Invalid tag");
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    // A node without a parent does nothing.
    if (parent_) parent_->removeChild(this, cleanup);
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    // The child stays in the list while it is told, and alive even if it removes itself meanwhile.
    platform::Ref<CCNode> keepAlive(child);
    if (isRunning_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // A child is in the list once: searched from both ends, the oldest and the newest are found at once.
    ccArray* list = children_->data();
    // Example: with five children and the target at index 3, the first pass checks 0 and 4 and the
    // second checks 1 and 3. With an odd count the middle slot is checked twice, which is
    // harmless.
    for (unsigned low = 0, high = list->count; low < high; ++low, --high) {
        if (list->items[low] == child) {
            children_->removeObjectAtIndex(low);
            return;
        }
        if (list->items[high - 1] == child) {
            children_->removeObjectAtIndex(high - 1);
            return;
        }
    }
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!children_) return;
    auto tell = [&](CCNode* child) {
        if (child->parent_ != this) return; // already told, or removed meanwhile by a sibling
        platform::Ref<CCNode> keepAlive(child);
        if (isRunning_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    };
    // A child's onExit or cleanup may remove a sibling and shift the list under the walk: a second walk
    // catches any child the first one stepped over, so no child is released still pointing at us.
    children_->forEach([&](platform::Object* child) { tell(static_cast<CCNode*>(child)); });
    children_->forEach([&](platform::Object* child) { tell(static_cast<CCNode*>(child)); });
    children_->removeAllObjects();
}

void CCNode::reorderChild(CCNode* child, int z) {
    PLATFORM_ASSERT(child != nullptr, "Child must be non-nil");
    // A node that is not in this node's list is ignored.
    if (!children_ || !children_->containsObject(child)) return;
    // Held so that removing the child from the array cannot free it before it is inserted again.
    platform::Ref<CCNode> keepAlive(child);
    children_->removeObject(child);
    insertChild(child, z);
}

// ---- Transforms

CGAffineTransform CCNode::nodeToParentTransform() const {
    if (isTransformDirty_) {
        // The steps compose so that a point is moved by minus the anchor, scaled, rotated, then
        // moved by the position, and so turns about its anchor.
        CGAffineTransform t = CGAffineTransformIdentity;
        // Example: content 100x50, anchor (0.5, 0.5), position (10, 20), no rotation or scale.
        // With a relative anchor, node point (50, 25) maps to (10, 20). Without one, the extra
        // +anchor cancels the final -anchor, and the node origin (0, 0) maps to (10, 20).
        if (!isRelativeAnchorPoint_ && anchorPointInPixels_ != CGPointZero)
            t = CGAffineTransformTranslate(t, anchorPointInPixels_.x, anchorPointInPixels_.y);
        if (position_ != CGPointZero) t = CGAffineTransformTranslate(t, position_.x, position_.y);
        // Positive degrees turn clockwise on the y-up surface.
        if (rotation_ != 0) t = CGAffineTransformRotate(t, -rotation_ * 0.017453292f);
        if (scaleX_ != 1 || scaleY_ != 1) t = CGAffineTransformScale(t, scaleX_, scaleY_);
        if (anchorPointInPixels_ != CGPointZero)
            t = CGAffineTransformTranslate(t, -anchorPointInPixels_.x, -anchorPointInPixels_.y);
        transform_ = t;
        isTransformDirty_ = false;
    }
    return transform_;
}

CGAffineTransform CCNode::parentToNodeTransform() const {
    if (isInverseDirty_) {
        // Inverts the forward transform, rebuilding it first if stale, and keeps the result until
        // the next geometry change marks it stale again.
        inverse_ = CGAffineTransformInvert(nodeToParentTransform());
        isInverseDirty_ = false;
    }
    return inverse_;
}

CGAffineTransform CCNode::nodeToWorldTransform() const {
    // Not cached: each call walks the parent pointers to the root. Each concatenation puts the
    // ancestor's transform after the accumulated one, so the node's own applies first and the
    // root's last.
    CGAffineTransform t = nodeToParentTransform();
    for (const CCNode* p = parent_; p; p = p->parent_)
        t = CGAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CGAffineTransform CCNode::worldToNodeTransform() const {
    // Inverts the whole chain on every call instead of composing the cached parent-to-node
    // inverses.
    return CGAffineTransformInvert(nodeToWorldTransform());
}

CGPoint CCNode::convertToNodeSpace(CGPoint worldPoint) const {
    return CGPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CGPoint CCNode::convertToWorldSpace(CGPoint nodePoint) const {
    return CGPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CGPoint CCNode::convertToNodeSpaceAR(CGPoint worldPoint) const {
    // The AR variants shift by the anchor in pixels: with anchor pixels (50, 25), the anchor
    // itself converts to (0, 0).
    return ccpSub(convertToNodeSpace(worldPoint), anchorPointInPixels_);
}

CGPoint CCNode::convertToWorldSpaceAR(CGPoint nodePoint) const {
    return convertToWorldSpace(ccpAdd(nodePoint, anchorPointInPixels_));
}

CGPoint CCNode::convertToWindowSpace(CGPoint nodePoint) const {
    return CCDirector::sharedDirector()->convertToUI(convertToWorldSpace(nodePoint));
}

CGPoint CCNode::convertTouchToNodeSpace(const platform::Touch* touch) const {
    // The touch is read in its own view, converted to GL coordinates by the director, then brought
    // into node space.
    CGPoint point = CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    return convertToNodeSpace(point);
}

CGPoint CCNode::convertTouchToNodeSpaceAR(const platform::Touch* touch) const {
    CGPoint point = CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    return convertToNodeSpaceAR(point);
}

CGRect CCNode::boundingBox() const {
    // The content rectangle starts at the node origin whatever the anchor; the anchor enters only
    // through the transform.
    CGRect rect = CGRectMake(0, 0, contentSize_.width, contentSize_.height);
    return CGRectApplyAffineTransform(rect, nodeToParentTransform());
}

std::string CCNode::description() const {
    // The address is printed zero-padded to at least eight hex digits.
    return platform::format("<%s = %08llX | Tag = %i>", std::string(className()).c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), tag_);
}

void CCNode::setValue(float value, const std::string& key) {
    // Keys compare exactly and case-sensitively, so a key such as "Rotation" falls through to the
    // exception.
    if (key == "rotation")
        setRotation(value);
    else if (key == "scale")
        setScale(value);
    else if (key == "scaleX")
        setScaleX(value);
    else if (key == "scaleY")
        setScaleY(value);
    else if (key == "vertexZ")
        setVertexZ(value);
    else
        throw platform::Exception(kCCUnknownKeyException,
                                  platform::format("%s is not key value coding-compliant for the key %s",
                                                   std::string(className()).c_str(), key.c_str()));
}

// ---- Drawing

void CCNode::draw() {}

void CCNode::visit() {
    // An invisible node skips its whole subtree, children included, and pushes no matrix.
    if (!visible_) return;

    // The push here and the pop at the end keep this node's transform from reaching its siblings.
    ccglPushMatrix();

    // With an active grid, beforeDraw runs first and the ancestors' transforms are applied from
    // the root down before this node's own.
    if (grid_ && grid_->active()) {
        grid_->beforeDraw();
        transformAncestors();
    }

    transform();

    if (children_) {
        // By index, reading the count each time: a child's drawing may change the list.
        unsigned i = 0;
        for (; i < children_->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(children_->data()->items[i]);
            // Children are sorted by z, so the first child with a non-negative z order ends this
            // pass, and i carries over into the second loop.
            if (child->zOrder_ >= 0) break;
            child->visit();
        }
        draw();
        for (; i < children_->count(); ++i)
            static_cast<CCNode*>(children_->data()->items[i])->visit();
    } else {
        draw();
    }

    // afterDraw receives the node once all children are drawn, while the pushed matrix is still
    // current.
    if (grid_ && grid_->active()) grid_->afterDraw(this);

    ccglPopMatrix();
}

void CCNode::transform() {
    // The GL matrix is a cache of its own, rebuilt from the 2D transform only after a geometry
    // change.
    if (isTransformGLDirty_) {
        CGAffineTransform t = nodeToParentTransform();
        CGAffineToGL(&t, transformGL_);
        isTransformGLDirty_ = false;
    }
    ccglMultMatrix(transformGL_);

    if (vertexZ_ != 0) ccglTranslate(0, 0, vertexZ_);

    // An active grid applies the camera itself, after drawing.
    if (camera_ && !(grid_ && grid_->active())) {
        // The camera is placed about the anchor point: the matrix shifts to the anchor, the camera
        // is located, and the shift is undone.
        bool translate = anchorPointInPixels_ != CGPointZero;
        if (translate) ccglTranslate(anchorPointInPixels_.x, anchorPointInPixels_.y, 0);
        camera_->locate();
        if (translate) ccglTranslate(-anchorPointInPixels_.x, -anchorPointInPixels_.y, 0);
    }
}

void CCNode::transformAncestors() {
    if (parent_) {
        // Recursing before transforming means the root's transform is multiplied first, the same
        // order visit applies them in.
        parent_->transformAncestors();
        parent_->transform();
    }
}

// ---- Running state

void CCNode::onEnter() {
    // Children enter before this node resumes and is flagged running, and each child is held
    // across its call.
    if (children_) {
        children_->forEach([](platform::Object* child) {
            platform::Ref<CCNode> keepAlive(static_cast<CCNode*>(child));
            keepAlive->onEnter();
        });
    }
    resumeSchedulerAndActions();
    isRunning_ = true;
}

void CCNode::onExit() {
    // The reverse of onEnter: this node pauses and clears its running flag before its children
    // exit.
    pauseSchedulerAndActions();
    isRunning_ = false;
    if (children_) {
        children_->forEach([](platform::Object* child) {
            platform::Ref<CCNode> keepAlive(static_cast<CCNode*>(child));
            keepAlive->onExit();
        });
    }
}

void CCNode::onEnterTransitionDidFinish() {
    if (children_) {
        children_->forEach([](platform::Object* child) {
            platform::Ref<CCNode> keepAlive(static_cast<CCNode*>(child));
            keepAlive->onEnterTransitionDidFinish();
        });
    }
}

void CCNode::cleanup() {
    // Dropping the actions and timers may drop the last references to this node.
    platform::Ref<CCNode> keepAlive(this);
    // Actions stop before timers. The children are cleaned after this node, each held across its
    // call.
    stopAllActions();
    unscheduleAllSelectors();
    if (children_) {
        children_->forEach([](platform::Object* child) {
            platform::Ref<CCNode> keepChild(static_cast<CCNode*>(child));
            keepChild->cleanup();
        });
    }
}

// ---- Actions

CCAction* CCNode::runAction(CCAction* action) {
    PLATFORM_ASSERT(action != nullptr, "Argument must be non-nil");
    // The third argument pauses the action when the node is not running; resumeSchedulerAndActions
    // in onEnter starts it.
    CCActionManager::sharedManager()->addAction(action, this, !isRunning_);
    return action;
}

void CCNode::stopAllActions() {
    CCActionManager::sharedManager()->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    CCActionManager::sharedManager()->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    PLATFORM_ASSERT(tag != kCCActionTagInvalid, "Invalid tag");
    CCActionManager::sharedManager()->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) const {
    PLATFORM_ASSERT(tag != kCCActionTagInvalid, "Invalid tag");
    return CCActionManager::sharedManager()->getActionByTag(tag, const_cast<CCNode*>(this));
}

unsigned CCNode::numberOfRunningActions() const {
    return CCActionManager::sharedManager()->numberOfRunningActionsInTarget(const_cast<CCNode*>(this));
}

// ---- Timers

void CCNode::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    // Paused while the node is not running, like actions, until onEnter resumes the target.
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(this, priority, !isRunning_);
}

void CCNode::unscheduleUpdate() {
    CCScheduler::sharedScheduler()->unscheduleUpdateForTarget(this);
}

void CCNode::schedule(const platform::Selector<ccTime>& selector) {
    schedule(selector, 0);
}

void CCNode::schedule(const platform::Selector<ccTime>& selector, ccTime interval) {
    PLATFORM_ASSERT(static_cast<bool>(selector), "Argument must be non-nil");
    PLATFORM_ASSERT(interval >= 0, "Arguemnt must be positive");
    CCScheduler::sharedScheduler()->scheduleSelector(selector, this, interval, !isRunning_);
}

void CCNode::unschedule(const platform::Selector<ccTime>& selector) {
    // A null selector is ignored here, while schedule asserts on one.
    if (!selector) return;
    CCScheduler::sharedScheduler()->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    CCScheduler::sharedScheduler()->unscheduleAllSelectorsForTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    // The scheduler and the action manager are paused and resumed together, so timers and actions
    // follow the same running state.
    CCScheduler::sharedScheduler()->pauseTarget(this);
    CCActionManager::sharedManager()->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    CCScheduler::sharedScheduler()->resumeTarget(this);
    CCActionManager::sharedManager()->resumeTarget(this);
}

// An empty default; subclasses override it to receive the per-frame call that scheduleUpdate asks
// for.
void CCNode::update(ccTime) {}
