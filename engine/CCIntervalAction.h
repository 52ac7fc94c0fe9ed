// Interval actions: changes spread over a duration, and the containers that compose actions.
//
// The clock: the first step after a start applies t = 0 (its delta is not counted); each later step adds
// its delta to the elapsed time and applies t = elapsed / duration, at most 1. The action is done once the
// elapsed time reaches the duration, so the frame that reaches it shows t = 1. A duration of 0 is stored as
// FLT_EPSILON, which makes such an action finish on its second step.
//
// Containers (sequence, spawn, repeat, reverse time) drive their inner actions through update, starting and
// stopping them themselves. An interval action may be started, stopped and started again: every start
// resets the clock and reads the target's state afresh.
//
// Copies are fresh actions built from the construction parameters (inner actions copied): no tag, no
// elapsed time, nothing read at a start. Classes without a reverse raise "ReverseActionNotImplemented".
// Angles are degrees, clockwise; positions pixels in the parent's space. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/CCAction.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

inline constexpr const char* kCCIntervalActionInitException = "IntervalActionInit";
inline constexpr const char* kCCReverseActionNotImplementedException = "ReverseActionNotImplemented";

class CCIntervalAction : public CCFiniteTimeAction {
public:
    static platform::Ref<CCIntervalAction> actionWithDuration(ccTime duration);

    // Raises IntervalActionInit: an interval action needs a duration.
    bool init() override;
    // Seconds; 0 is stored as FLT_EPSILON.
    bool initWithDuration(ccTime duration);

    void startWithTarget(CCNode* target) override;
    void step(ccTime dt) override;
    bool isDone() const override;
    // Raises ReverseActionNotImplemented unless the class has a reverse.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    // Seconds since the first step after the start.
    ccTime elapsed() const { return elapsed_; }

    // The strength the amplitude actions drive. Effects with an amplitude take the rate; every other
    // action raises "IntervalAction (Amplitude)" / "Abstract class needs implementation", and so does
    // the getter for all of them.
    virtual void setAmplitudeRate(float amplitudeRate);
    virtual float getAmplitudeRate() const;

protected:
    // The copy of a class built from its duration alone. Asserts that T is the class of this action, so a
    // subclass with parameters of its own cannot lose them by forgetting to override copy().
    template <class T> platform::Ref<T> durationCopy() const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy",
                        std::string(className()).c_str());
        auto copy = platform::make<T>();
        return copy->initWithDuration(duration_) ? copy : nullptr;
    }
    [[noreturn]] static void raiseReverseNotImplemented();

    ccTime elapsed_ = 0;
    bool firstTick_ = true;
};

// Two actions one after the other. The boundary t = split belongs to the second action; an update that
// jumps past it finishes the first action (start, update 1, stop) before the second starts, and an update
// going back before it finishes the second and restarts the first.
class CCSequence : public CCIntervalAction {
public:
    // Asserts that both actions are given.
    static platform::Ref<CCSequence> actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // Folds the list pairwise from the left: a single action comes back as it is, ((a, b), c) for three.
    // Asserts that the list is not empty and has no null.
    static platform::Ref<CCFiniteTimeAction> actions(std::initializer_list<CCFiniteTimeAction*> actions);
    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    // The reverse of the second, then the reverse of the first.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    CCFiniteTimeAction* actionAt(int index) const { return actions_[index].get(); }

private:
    platform::Ref<CCFiniteTimeAction> actions_[2];
    float split_ = 0;
    int last_ = -1;
};

// Runs an action a number of times.
class CCRepeat : public CCIntervalAction {
public:
    // Null when the action is null.
    static platform::Ref<CCRepeat> actionWithAction(CCFiniteTimeAction* action, unsigned times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned times);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    // Done once all the repetitions were completed.
    bool isDone() const override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    unsigned times() const { return times_; }
    CCFiniteTimeAction* innerAction() const { return other_.get(); }

private:
    unsigned times_ = 0;
    unsigned total_ = 0;
    platform::Ref<CCFiniteTimeAction> other_;
};

// Two actions at once. It lasts as long as the longer one; the shorter one is followed by a delay, so it
// reaches its end early and stays there.
class CCSpawn : public CCIntervalAction {
public:
    // Asserts that both actions are given.
    static platform::Ref<CCSpawn> actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // Folds like CCSequence::actions.
    static platform::Ref<CCFiniteTimeAction> actions(std::initializer_list<CCFiniteTimeAction*> actions);
    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

private:
    platform::Ref<CCFiniteTimeAction> one_, two_;
};

// Turns to an angle the short way (at most half a turn).
class CCRotateTo : public CCIntervalAction {
public:
    static platform::Ref<CCRotateTo> actionWithDuration(ccTime duration, float angle);
    bool initWithDuration(ccTime duration, float angle);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    float dstAngle_ = 0, startAngle_ = 0, diffAngle_ = 0;
};

class CCRotateBy : public CCIntervalAction {
public:
    static platform::Ref<CCRotateBy> actionWithDuration(ccTime duration, float angle);
    bool initWithDuration(ccTime duration, float angle);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    float angle() const { return angle_; }

private:
    float angle_ = 0, startAngle_ = 0;
};

class CCMoveTo : public CCIntervalAction {
public:
    static platform::Ref<CCMoveTo> actionWithDuration(ccTime duration, CGPoint position);
    bool initWithDuration(ccTime duration, CGPoint position);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

protected:
    CGPoint endPosition_{}, startPosition_{}, delta_{};
};

// Moves by an offset from wherever the target is when started.
class CCMoveBy : public CCMoveTo {
public:
    static platform::Ref<CCMoveBy> actionWithDuration(ccTime duration, CGPoint offset);
    bool initWithDuration(ccTime duration, CGPoint offset);
    void startWithTarget(CCNode* target) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    CGPoint delta() const { return delta_; }
};

// Moves by an offset along `jumps` parabolic hops of the given height.
class CCJumpBy : public CCIntervalAction {
public:
    static platform::Ref<CCJumpBy> actionWithDuration(ccTime duration, CGPoint position, float height,
                                                      int jumps);
    bool initWithDuration(ccTime duration, CGPoint position, float height, int jumps);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    CGPoint startPosition_{}, delta_{};
    float height_ = 0;
    int jumps_ = 0;
};

// Jumps to a destination. The destination stays as given; every start measures the offset afresh, so the
// action can be restarted (as repeat actions do) and copied.
class CCJumpTo : public CCJumpBy {
public:
    static platform::Ref<CCJumpTo> actionWithDuration(ccTime duration, CGPoint position, float height,
                                                      int jumps);
    bool initWithDuration(ccTime duration, CGPoint position, float height, int jumps);
    void startWithTarget(CCNode* target) override;
    // A jump to the negated destination.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

private:
    CGPoint destination_{};
};

// A cubic Bezier curve. For CCBezierBy the points are relative to the start, which is the curve's first
// point.
struct ccBezierConfig {
    CGPoint endPosition;
    CGPoint controlPoint_1;
    CGPoint controlPoint_2;
};

class CCBezierBy : public CCIntervalAction {
public:
    static platform::Ref<CCBezierBy> actionWithDuration(ccTime duration, const ccBezierConfig& bezier);
    bool initWithDuration(ccTime duration, const ccBezierConfig& bezier);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // The same curve run backwards from its end: end -E, controls C2 - E and C1 - E.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    ccBezierConfig config_{};
    CGPoint startPosition_{};
};

// A Bezier curve through absolute points. The points stay as given; every start makes them relative to the
// target's position afresh.
class CCBezierTo : public CCBezierBy {
public:
    static platform::Ref<CCBezierTo> actionWithDuration(ccTime duration, const ccBezierConfig& bezier);
    bool initWithDuration(ccTime duration, const ccBezierConfig& bezier);
    void startWithTarget(CCNode* target) override;
    // The reversing rule of CCBezierBy applied to the points as given.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

private:
    ccBezierConfig given_{};
};

class CCScaleTo : public CCIntervalAction {
public:
    static platform::Ref<CCScaleTo> actionWithDuration(ccTime duration, float scale);
    static platform::Ref<CCScaleTo> actionWithDuration(ccTime duration, float scaleX, float scaleY);
    bool initWithDuration(ccTime duration, float scale);
    bool initWithDuration(ccTime duration, float scaleX, float scaleY);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

protected:
    float startScaleX_ = 1, startScaleY_ = 1;
    float endScaleX_ = 1, endScaleY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the target's scale by factors.
class CCScaleBy : public CCScaleTo {
public:
    static platform::Ref<CCScaleBy> actionWithDuration(ccTime duration, float scale);
    static platform::Ref<CCScaleBy> actionWithDuration(ccTime duration, float scaleX, float scaleY);
    void startWithTarget(CCNode* target) override;
    // A scale by the inverse factors.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    float factorX() const { return endScaleX_; }
    float factorY() const { return endScaleY_; }
};

// Hides and shows the target `blinks` times: visible in the second half of each slice.
class CCBlink : public CCIntervalAction {
public:
    static platform::Ref<CCBlink> actionWithDuration(ccTime duration, int blinks);
    bool initWithDuration(ccTime duration, int blinks);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

private:
    int times_ = 0;
};

// Fades and tints drive a target that adopts CCRGBAProtocol (asserted at the start). Values are truncated
// toward zero and held in 0 ... 255, so an ease that overshoots saturates instead of wrapping.
class CCFadeIn : public CCIntervalAction {
public:
    static platform::Ref<CCFadeIn> actionWithDuration(ccTime duration);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // A CCFadeOut of the same duration.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCFadeOut : public CCIntervalAction {
public:
    static platform::Ref<CCFadeOut> actionWithDuration(ccTime duration);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // A CCFadeIn of the same duration.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCFadeTo : public CCIntervalAction {
public:
    static platform::Ref<CCFadeTo> actionWithDuration(ccTime duration, uint8_t opacity);
    bool initWithDuration(ccTime duration, uint8_t opacity);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    uint8_t toOpacity_ = 0, fromOpacity_ = 0;
};

class CCTintTo : public CCIntervalAction {
public:
    static platform::Ref<CCTintTo> actionWithDuration(ccTime duration, uint8_t red, uint8_t green,
                                                      uint8_t blue);
    bool initWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

private:
    ccColor3B to_{}, from_{};
};

// Adds signed deltas to the colour channels.
class CCTintBy : public CCIntervalAction {
public:
    static platform::Ref<CCTintBy> actionWithDuration(ccTime duration, int16_t red, int16_t green,
                                                      int16_t blue);
    bool initWithDuration(ccTime duration, int16_t red, int16_t green, int16_t blue);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // The negated deltas.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

// Does nothing for its duration.
class CCDelayTime : public CCIntervalAction {
public:
    static platform::Ref<CCDelayTime> actionWithDuration(ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Runs an action backwards in time (its update receives 1 - t).
class CCReverseTime : public CCIntervalAction {
public:
    // Null when the action is null.
    static platform::Ref<CCReverseTime> actionWithAction(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    // A copy of the inner action.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
    // Handed to the inner action, so an effect played backwards keeps its amplitude.
    void setAmplitudeRate(float amplitudeRate) override;

    CCFiniteTimeAction* innerAction() const { return other_.get(); }

private:
    platform::Ref<CCFiniteTimeAction> other_;
};
