// Actions: time-driven changes applied to one node, their target.
//
// Protocol, the same for every action: startWithTarget once; then once per frame step (with the frame's
// delta in seconds) followed by isDone; once isDone answers true the runner calls stop and drops the
// action. A stopped action may be started again, on any node; one action object drives at most one target
// at a time (copy it to run the same effect on several nodes). Containers drive inner actions either
// through step (repeat-forever, speed) or directly through update, in which case they also start and stop
// them. Main thread only.
//
// Ownership: an action does not own its targets. Factories hand the caller its reference; the action
// manager holds its own while the action runs.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/ccTypes.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

class CCNode;

// The tag of an action without one.
inline constexpr int kCCActionTagInvalid = -1;

class CCAction : public platform::Object {
public:
    static platform::Ref<CCAction> action();

    CCAction() = default;
    // A fresh action: tag -1 (no tag), no target, no original target.
    virtual bool init();

    // Sets both the original target and the target. Subclasses call this first, then read their node.
    virtual void startWithTarget(CCNode* target);
    // Clears the target; the original target stays (the action manager files the action under it).
    virtual void stop();
    virtual bool isDone() const;
    // Applies the state at normalised time t (0 start ... 1 end). The base only logs.
    virtual void update(ccTime t);
    // Called once per frame while the action runs, with the frame's delta. The base only logs.
    virtual void step(ccTime dt);
    // A new action of the same class. The base makes a fresh one with init and carries the tag; a subclass
    // with parameters of its own overrides it (the base refuses to copy a subclass into its own class).
    virtual platform::Ref<CCAction> copy() const;
    virtual std::string description() const;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    CCNode* target() const { return target_; }
    void setTarget(CCNode* target) { target_ = target; }
    CCNode* originalTarget() const { return originalTarget_; }
    void setOriginalTarget(CCNode* target) { originalTarget_ = target; }

    // copy() with the static type kept: copies are always of the same class as the original.
    template <class T> static platform::Ref<T> copyOf(const T* action) {
        if (!action) return nullptr;
        return platform::Ref<T>::adopt(static_cast<T*>(action->copy().detach()));
    }

protected:
    // The base copy for class T: a fresh T made with init, carrying the tag. Asserts that T is the class of
    // this action, so that a subclass that forgot to override copy() does not lose its class silently.
    template <class T> platform::Ref<T> plainCopy() const;

    CCNode* originalTarget_ = nullptr;
    CCNode* target_ = nullptr;
    int tag_ = kCCActionTagInvalid;
};

// An action with a duration; the base of the instant and interval actions.
class CCFiniteTimeAction : public CCAction {
public:
    static platform::Ref<CCFiniteTimeAction> action();

    // Seconds.
    ccTime duration() const { return duration_; }
    void setDuration(ccTime duration) { duration_ = duration; }

    // The action that undoes this one, or null when it has none.
    virtual platform::Ref<CCFiniteTimeAction> reverse() const;
    platform::Ref<CCAction> copy() const override;

protected:
    ccTime duration_ = 0;
};

// Runs an inner finite-time action again and again; it never ends by itself, only by being removed.
// Stopping it leaves the inner action alone.
class CCRepeatForever : public CCAction {
public:
    // Null when the inner action is null.
    static platform::Ref<CCRepeatForever> actionWithAction(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);

    void startWithTarget(CCNode* target) override;
    // Steps the inner action; when that finishes it is restarted and stepped once more at once, so the
    // next cycle begins in the same frame.
    void step(ccTime dt) override;
    bool isDone() const override;
    platform::Ref<CCAction> copy() const override;
    // Repeat-forever of the inner action's reverse; null when the inner action has none.
    virtual platform::Ref<CCRepeatForever> reverse() const;

    CCFiniteTimeAction* innerAction() const { return other_.get(); }

private:
    platform::Ref<CCFiniteTimeAction> other_;
};

// Runs an inner action at a speed factor: each step hands it delta x speed. The factor may change while
// it runs and applies from the next step on. Any action can be wrapped (the action manager's speed-up
// wraps whatever a node runs), though it is meant for interval actions.
class CCSpeed : public CCAction {
public:
    // Null when the inner action is null.
    static platform::Ref<CCSpeed> actionWithAction(CCAction* action, float speed);
    bool initWithAction(CCAction* action, float speed);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void startWithTarget(CCNode* target) override;
    void step(ccTime dt) override;
    // The inner action's answer.
    bool isDone() const override;
    // Stops the inner action, then itself.
    void stop() override;
    platform::Ref<CCAction> copy() const override;
    // A speed action over the inner action's reverse, same factor; null when the inner action has none.
    virtual platform::Ref<CCSpeed> reverse() const;

    CCAction* innerAction() const { return other_.get(); }

private:
    platform::Ref<CCAction> other_;
    float speed_ = 1;
};

template <class T> platform::Ref<T> CCAction::plainCopy() const {
    PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy",
                    std::string(className()).c_str());
    auto copy = platform::make<T>();
    if (!copy->init()) return nullptr;
    copy->setTag(tag_);
    return copy;
}
