// The base of everything the engine shows: a 2D transform relative to the parent, an ordered list of
// children, a tag, a visibility flag and a running state. A node draws itself between its children of
// negative z order and the others, and it is the handle through which its actions (the shared action
// manager) and timers (the shared scheduler) are reached.
//
// Units: positions and sizes in GL pixels, rotation in degrees (positive turns clockwise), anchor point in
// fractions of the content size. Main thread only.
//
// Ownership: a node owns its children, camera and grid; its parent is a plain pointer (the parent outlives
// its children's membership). The accessors hand out raw pointers valid while the node holds them.
//
// Subclasses overriding one addChild overload bring the others back with `using CCNode::addChild;`.
#pragma once

#include <string>

#include "engine/CCAction.h"
#include "engine/CCArray.h"
#include "engine/CCCamera.h"
#include "engine/CCGrid.h"
#include "engine/CCScheduler.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

namespace platform {
class Touch;
}

// The exception setValue throws for a key the node does not have.
inline constexpr const char* kCCUnknownKeyException = "NSUnknownKeyException";

// The tag of a node without one.
inline constexpr int kCCNodeTagInvalid = -1;

class CCNode : public platform::Object, public CCUpdatable {
public:
    static platform::Ref<CCNode> node();

    CCNode();
    ~CCNode() override;
    CCNode(const CCNode&) = delete;
    CCNode& operator=(const CCNode&) = delete;

    // Sets the initial state: at the origin, unrotated, unscaled, anchor (0, 0), no size, relative anchor
    // point, visible, tag -1, not running.
    virtual bool init();

    // ---- Properties. The geometry setters mark the cached transforms stale.
    CGPoint position() const { return position_; }
    virtual void setPosition(CGPoint position);
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    virtual void setRotation(float rotation);
    // Asserts that both axes have the same scale.
    float scale() const;
    virtual void setScale(float scale);
    float scaleX() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    float scaleY() const { return scaleY_; }
    virtual void setScaleY(float scaleY);
    CGPoint anchorPoint() const { return anchorPoint_; }
    // An unchanged value leaves the caches alone.
    virtual void setAnchorPoint(CGPoint anchorPoint);
    CGPoint anchorPointInPixels() const { return anchorPointInPixels_; }
    CGSize contentSize() const { return contentSize_; }
    // An unchanged value leaves the caches alone.
    virtual void setContentSize(CGSize contentSize);
    // True: the anchor point is placed at the position; false: the node's origin is.
    bool isRelativeAnchorPoint() const { return isRelativeAnchorPoint_; }
    virtual void setIsRelativeAnchorPoint(bool relative);
    // Translation along z applied after the 2D transform.
    float vertexZ() const { return vertexZ_; }
    virtual void setVertexZ(float vertexZ);
    // Set through the parent only (addChild, reorderChild).
    int zOrder() const { return zOrder_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool isRunning() const { return isRunning_; }
    CCNode* parent() const { return parent_; }
    void setParent(CCNode* parent) { parent_ = parent; }
    // Null until the first child arrives. Children in drawing order.
    CCArray* children() const { return children_.get(); }
    // Made at the first access.
    CCCamera* camera();
    CCGridBase* grid() const { return grid_.get(); }
    void setGrid(CCGridBase* grid) { grid_.reset(grid); }
    // Not owned.
    void* userData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

    // ---- Children.
    // Inserts the child after all children of z order <= z and sends it onEnter when this node runs.
    // A null child does nothing and answers null; a child that has a parent fails an assertion.
    virtual CCNode* addChild(CCNode* child, int z, int tag);
    CCNode* addChild(CCNode* child, int z);
    CCNode* addChild(CCNode* child);
    // The first child in drawing order with that tag, or null. Tag -1 fails an assertion.
    CCNode* getChildByTag(int tag) const;
    // Nothing when the child is null or not a child of this node.
    virtual void removeChild(CCNode* child, bool cleanup);
    void removeChildByTag(int tag, bool cleanup);
    void removeFromParentAndCleanup(bool cleanup);
    // Every child is told (onExit, cleanup) before any of them is released.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind the children of its new z order; its running state is not touched.
    virtual void reorderChild(CCNode* child, int z);

    // ---- Drawing.
    // Draws the node itself in its own space; nothing here.
    virtual void draw();
    // Draws the node and its children: children of negative z order first, then the node, then the rest.
    virtual void visit();
    // Multiplies the current matrix by the node-to-parent transform, the vertex z and the camera.
    virtual void transform();
    // Applies the transforms of all ancestors, from the root down.
    void transformAncestors();

    // ---- Running state.
    // Children first, then the node's timers and actions resume.
    virtual void onEnter();
    // Timers and actions pause, then the children.
    virtual void onExit();
    virtual void onEnterTransitionDidFinish();
    // Drops the node's actions and timers (and so the references the action manager and the scheduler hold
    // to it), then the children's.
    virtual void cleanup();

    // ---- Transforms and conversions. Those through the window or a touch use the director's conversions.
    CGAffineTransform nodeToParentTransform() const;
    CGAffineTransform parentToNodeTransform() const;
    CGAffineTransform nodeToWorldTransform() const;
    CGAffineTransform worldToNodeTransform() const;
    CGPoint convertToNodeSpace(CGPoint worldPoint) const;
    CGPoint convertToWorldSpace(CGPoint nodePoint) const;
    // Relative to the anchor point rather than the node's origin.
    CGPoint convertToNodeSpaceAR(CGPoint worldPoint) const;
    CGPoint convertToWorldSpaceAR(CGPoint nodePoint) const;
    // A node point in the GL view's coordinates (points, y down).
    CGPoint convertToWindowSpace(CGPoint nodePoint) const;
    // The touch's location in its view, in this node's space (or relative to its anchor point).
    CGPoint convertTouchToNodeSpace(const platform::Touch* touch) const;
    CGPoint convertTouchToNodeSpaceAR(const platform::Touch* touch) const;
    // The content rectangle in the parent's space, as the enclosing axis-aligned rectangle.
    virtual CGRect boundingBox() const;

    virtual std::string description() const;

    // ---- Float properties by name, for actions that tween a property they know only by its key:
    // "rotation", "scale", "scaleX", "scaleY" and "vertexZ" here; subclasses answer their own keys and hand
    // the others on. An unknown key throws platform::Exception "NSUnknownKeyException" naming the key.
    virtual void setValue(float value, const std::string& key);

    // ---- Actions, through the shared action manager. Actions added while the node is not running stay
    // paused until it enters.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // ---- Timers, through the shared scheduler; paused while the node is not running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const platform::Selector<ccTime>& selector);
    // Seconds; 0 = every frame.
    void schedule(const platform::Selector<ccTime>& selector, ccTime interval);
    void unschedule(const platform::Selector<ccTime>& selector);
    // Timers and the per-frame update.
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // Called every frame once scheduleUpdate was asked for.
    void update(ccTime dt) override;

protected:
    // Template for the subclasses' factories: a new T made with init, null when init fails.
    template <class T> static platform::Ref<T> create() {
        auto node = platform::make<T>();
        return node->init() ? node : nullptr;
    }

    // Tells the child it leaves (onExit when running, cleanup when asked), clears its parent, then drops it.
    void detachChild(CCNode* child, bool cleanup);

    void markTransformsDirty() { isTransformDirty_ = isInverseDirty_ = isTransformGLDirty_ = true; }

    // What a frame reads and writes of every moving node comes first, together; the rest follows.
    CGPoint position_{};
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    float vertexZ_ = 0;
    CGPoint anchorPointInPixels_{};
    CCNode* parent_ = nullptr;
    bool visible_ = true;
    bool isRunning_ = false;
    bool isRelativeAnchorPoint_ = true;

private:
    mutable bool isTransformDirty_ = true;
    mutable bool isInverseDirty_ = true;
    bool isTransformGLDirty_ = true;

protected:
    int zOrder_ = 0;
    int tag_ = kCCNodeTagInvalid;
    CGPoint anchorPoint_{};
    CGSize contentSize_{};
    platform::Ref<CCArray> children_;
    platform::Ref<CCCamera> camera_;
    platform::Ref<CCGridBase> grid_;
    void* userData_ = nullptr;

private:
    // Insertion by z order, after the children of equal z order.
    void insertChild(CCNode* child, int z);

    mutable CGAffineTransform transform_{};
    mutable CGAffineTransform inverse_{};
    float transformGL_[16] = {};
};
