// Instant actions, which do their whole work when they are started, and the follow action.
//
// An instant action has duration 0 and is always done: run on its own it takes effect inside runAction
// (even on a node that is not running yet) and is dropped after its first step; inside a sequence it takes
// effect when the sequence reaches it. Copies carry the parameters but not the tag. Main thread only.
#pragma once

#include <functional>

#include "engine/CCAction.h"
#include "engine/CCNode.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

class CCInstantAction : public CCFiniteTimeAction {
public:
    static platform::Ref<CCInstantAction> action();

    // Duration 0.
    bool init() override;
    bool isDone() const override;
    // Applies time 1, which does nothing: the effect happened at the start.
    void step(ccTime dt) override;
    void update(ccTime t) override;
    // A copy, unless the class says otherwise.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    // A fresh T made with init, without the tag. Asserts that T is the class of this action.
    template <class T> platform::Ref<T> freshCopy() const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy",
                        std::string(className()).c_str());
        auto copy = platform::make<T>();
        return copy->init() ? copy : nullptr;
    }
};

// Makes the target visible.
class CCShow : public CCInstantAction {
public:
    static platform::Ref<CCShow> action();
    void startWithTarget(CCNode* target) override;
    // A CCHide.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Makes the target invisible.
class CCHide : public CCInstantAction {
public:
    static platform::Ref<CCHide> action();
    void startWithTarget(CCNode* target) override;
    // A CCShow.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCToggleVisibility : public CCInstantAction {
public:
    static platform::Ref<CCToggleVisibility> action();
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;
};

// Moves the target to a position (pixels, in the parent's space).
class CCPlace : public CCInstantAction {
public:
    static platform::Ref<CCPlace> actionWithPosition(CGPoint position);
    bool initWithPosition(CGPoint position);
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;

    CGPoint position() const { return position_; }

private:
    CGPoint position_{};
};

// Calls a selector without arguments on an object. The action holds a counted reference on that object
// for its whole life, so the object outlives the call. A null object makes a call that does nothing.
class CCCallFunc : public CCInstantAction {
public:
    static platform::Ref<CCCallFunc> actionWithTarget(platform::Object* target,
                                                      const platform::Selector<>& selector);
    bool initWithTarget(platform::Object* target, const platform::Selector<>& selector);

    // Makes the call.
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;

    platform::Object* targetCallback() const { return targetCallback_.get(); }
    void setTargetCallback(platform::Object* target) { targetCallback_.reset(target); }
    const platform::Selector<>& selector() const { return selector_; }

protected:
    // The call itself; the subclasses hand the node (and data) through.
    virtual void execute();

    platform::Ref<platform::Object> targetCallback_;

private:
    platform::Selector<> selector_;
};

// Calls a selector with the node the action runs on.
class CCCallFuncN : public CCCallFunc {
public:
    static platform::Ref<CCCallFuncN> actionWithTarget(platform::Object* target,
                                                       const platform::Selector<CCNode*>& selector);
    bool initWithTarget(platform::Object* target, const platform::Selector<CCNode*>& selector);
    platform::Ref<CCAction> copy() const override;

    const platform::Selector<CCNode*>& selector() const { return selector_; }

protected:
    void execute() override;

private:
    platform::Selector<CCNode*> selector_;
};

// Calls a selector with the node and an untyped pointer (not owned) through a replaceable call method.
class CCCallFuncND : public CCCallFuncN {
public:
    using Selector = platform::Selector<CCNode*, void*>;
    // How the call is made: the object, the selector, the node, the data. The default invokes the selector.
    using CallbackMethod = void (*)(platform::Object* target, const Selector& selector, CCNode* node,
                                    void* data);

    static platform::Ref<CCCallFuncND> actionWithTarget(platform::Object* target, const Selector& selector,
                                                        void* data);
    bool initWithTarget(platform::Object* target, const Selector& selector, void* data);
    platform::Ref<CCAction> copy() const override;

    const Selector& selector() const { return selector_; }
    CallbackMethod callbackMethod() const { return callbackMethod_; }
    void setCallbackMethod(CallbackMethod method) { callbackMethod_ = method; }
    void* data() const { return data_; }

protected:
    void execute() override;

private:
    Selector selector_;
    CallbackMethod callbackMethod_ = nullptr;
    void* data_ = nullptr;
};

// Calls a block without arguments; the block is kept for the action's life. An empty block does nothing.
class CCCallBlock : public CCInstantAction {
public:
    static platform::Ref<CCCallBlock> actionWithBlock(std::function<void()> block);
    bool initWithBlock(std::function<void()> block);
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;

private:
    std::function<void()> block_;
};

// Calls a block with the node the action runs on.
class CCCallBlockN : public CCInstantAction {
public:
    static platform::Ref<CCCallBlockN> actionWithBlock(std::function<void(CCNode*)> block);
    bool initWithBlock(std::function<void(CCNode*)> block);
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;

private:
    std::function<void(CCNode*)> block_;
};

// Keeps a followed node in the middle of the window by moving the action's target (normally the layer
// that holds the followed node), optionally kept inside a world rectangle. Ends once the followed node is no
// longer running. The window size is read when the action is made.
class CCFollow : public CCAction {
public:
    // Null when the node is null.
    static platform::Ref<CCFollow> actionWithTarget(CCNode* followedNode);
    static platform::Ref<CCFollow> actionWithTarget(CCNode* followedNode, CGRect worldBoundary);
    bool initWithTarget(CCNode* followedNode);
    bool initWithTarget(CCNode* followedNode, CGRect worldBoundary);

    // The delta is not used: the target's position follows the node's position of this frame.
    void step(ccTime dt) override;
    bool isDone() const override;
    void stop() override;
    // Follows the same node within the same boundary, and carries the tag.
    platform::Ref<CCAction> copy() const override;

    bool boundarySet() const { return boundarySet_; }
    void setBoundarySet(bool set) { boundarySet_ = set; }
    // True when the world is no larger than the window: the target is then never moved.
    bool boundaryFullyCovered() const { return boundaryFullyCovered_; }
    CCNode* followedNode() const { return followedNode_.get(); }
    float leftBoundary() const { return leftBoundary_; }
    float rightBoundary() const { return rightBoundary_; }
    float topBoundary() const { return topBoundary_; }
    float bottomBoundary() const { return bottomBoundary_; }

private:
    platform::Ref<CCNode> followedNode_;
    bool boundarySet_ = false;
    bool boundaryFullyCovered_ = false;
    CGPoint halfScreenSize_{};
    CGPoint fullScreenSize_{};
    float leftBoundary_ = 0, rightBoundary_ = 0, topBoundary_ = 0, bottomBoundary_ = 0;
};
