/*
 * Implements timed actions. CCIntervalAction turns the time elapsed since start into a fraction t
 * from 0 to 1 and hands it to update; each subclass records its start state in startWithTarget and
 * interpolates in update. The containers (CCSequence, CCRepeat, CCSpawn and CCReverseTime) hold
 * their inner actions by counted reference. They drive those actions by calling startWithTarget,
 * update and stop directly, never step, and map their own t onto the inner ones. A fade or tint
 * needs its target to adopt CCRGBAProtocol.
 */
#include "engine/CCIntervalAction.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace {

// The colour protocol of a fade's or tint's target.
CCRGBAProtocol* rgbaOf(CCNode* target) {
    // dynamic_cast returns null for a node without the protocol; the assertion reports that, and
    // callers use the result directly.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(target);
    PLATFORM_ASSERT(rgba != nullptr, "Action target must adopt CCRGBAProtocol");
    return rgba;
}

// Truncated toward zero and held in 0 ... 255 (a value outside, from an overshooting ease or a tint that
// leaves the range, saturates rather than wrapping around).
uint8_t toByte(float value) {
    // Written as !(value > 0) so that NaN also maps to 0.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    // For example, 127.9 gives 127, -3 gives 0 and 300 gives 255.
    return static_cast<uint8_t>(value);
}

// Containers stop only what runs: an inner action that was never started (the second part of a sequence
// stopped early) or already finished has nothing to stop.
void stopIfRunning(CCFiniteTimeAction* action) {
    if (action && action->target()) action->stop();
}

template <class T>
platform::Ref<CCFiniteTimeAction> foldActions(std::initializer_list<CCFiniteTimeAction*> actions,
                                              const char* name) {
    // Only the first element is checked here; a later null reaches actionOne, whose assertion
    // catches it.
    PLATFORM_ASSERT(actions.size() > 0 && *actions.begin(), "%s: argument one must be non-nil", name);
    // A list with one action returns that action itself, unwrapped.
    platform::Ref<CCFiniteTimeAction> result(*actions.begin());
    for (auto it = actions.begin() + 1; it != actions.end(); ++it)
        result = T::actionOne(result.get(), *it);
    return result;
}

} // namespace

// CCIntervalAction

platform::Ref<CCIntervalAction> CCIntervalAction::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCIntervalAction>();
    return action->initWithDuration(duration) ? action : nullptr;
}

bool CCIntervalAction::init() {
    // Always throws. initWithDuration calls the finite-time init by its qualified name, so it
    // never reaches this override.
    throw platform::Exception(kCCIntervalActionInitException, "Init not supported. Use InitWithDuration");
}

bool CCIntervalAction::initWithDuration(ccTime duration) {
    if (!CCFiniteTimeAction::init()) return false;
    // Keeps elapsed / duration defined.
    duration_ = duration == 0 ? FLT_EPSILON : duration;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

// The clock is reset here as well, so an action reused after it finished runs again from t 0.
void CCIntervalAction::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void CCIntervalAction::step(ccTime dt) {
    // The first step after start ignores its dt and applies t 0, so the start state is shown once
    // before time advances. With duration 2 and dt 0.5, the steps give t 0, 0.25, 0.5, 0.75 and 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = elapsed_ / duration_;
    update(t <= 1 ? t : 1); // a quotient that is not a number gives 1 as well
}

bool CCIntervalAction::isDone() const {
    // If rounding leaves elapsed just below duration, one more step runs, and t is still clamped
    // to 1.
    return elapsed_ >= duration_;
}

platform::Ref<CCFiniteTimeAction> CCIntervalAction::reverse() const {
    // Throws instead of returning; a subclass becomes reversible only by overriding this.
    raiseReverseNotImplemented();
}

platform::Ref<CCAction> CCIntervalAction::copy() const {
    return durationCopy<CCIntervalAction>();
}

void CCIntervalAction::raiseReverseNotImplemented() {
    throw platform::Exception(kCCReverseActionNotImplementedException, "Reverse Action not implemented");
}

void CCIntervalAction::setAmplitudeRate(float) {
    // Both amplitude methods throw here; CCReverseTime forwards the setter to its inner action.
    throw platform::Exception("IntervalAction (Amplitude)", "Abstract class needs implementation");
}

float CCIntervalAction::getAmplitudeRate() const {
    throw platform::Exception("IntervalAction (Amplitude)", "Abstract class needs implementation");
}

// CCSequence

platform::Ref<CCSequence> CCSequence::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    auto action = platform::make<CCSequence>();
    return action->initOne(one, two) ? action : nullptr;
}

platform::Ref<CCFiniteTimeAction> CCSequence::actions(std::initializer_list<CCFiniteTimeAction*> actions) {
    return foldActions<CCSequence>(actions, "Sequence");
}

bool CCSequence::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    PLATFORM_ASSERT(one != nullptr, "Sequence: argument one must be non-nil");
    PLATFORM_ASSERT(two != nullptr, "Sequence: argument two must be non-nil");
    // The duration is the sum of the parts: 1 s then 3 s gives 4 s, and an instant part adds 0.
    if (!initWithDuration(one->duration() + two->duration())) return false;
    actions_[0].reset(one);
    actions_[1].reset(two);
    return true;
}

void CCSequence::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // split_ is the first part's share of the normalised time, recomputed at every start: 1 s then
    // 3 s gives 0.25.
    split_ = actions_[0]->duration() / duration_;
    // -1 means no part has been started yet in this run.
    last_ = -1;
}

void CCSequence::stop() {
    stopIfRunning(actions_[0].get());
    stopIfRunning(actions_[1].get());
    CCIntervalAction::stop();
}

void CCSequence::update(ccTime t) {
    int found;
    float local;
    if (t < split_) {
        found = 0;
        // t from 0 to split_ is stretched to 0 to 1: with split 0.25, t 0.1 gives 0.4. The test
        // guards against dividing by a split of 0.
        local = split_ != 0 ? t / split_ : 1;
    } else {
        found = 1;
        // The rest is stretched the same way: with split 0.25, t 0.625 gives 0.5. A split of 1,
        // where the second part has zero duration, gives 1.
        local = split_ == 1 ? 1 : (t - split_) / (1 - split_);
    }
    // For example, an instant first part makes the split 0, so the very first update lands here,
    // and the first part is started, finished and stopped in one go.
    if (last_ == -1 && found == 1) {
        // The first update already lies in the second part: the first action still runs through.
        actions_[0]->startWithTarget(target_);
        actions_[0]->update(1);
        actions_[0]->stop();
    }
    // When the part changes, the old part is brought to its end value 1 and stopped before the new
    // one starts. A large dt that jumps past the split therefore still completes the first part.
    if (last_ != found) {
        if (last_ != -1) {
            actions_[last_]->update(1);
            actions_[last_]->stop();
        }
        actions_[found]->startWithTarget(target_);
    }
    actions_[found]->update(local);
    last_ = found;
}

platform::Ref<CCFiniteTimeAction> CCSequence::reverse() const {
    // The parts swap and each is reversed: a then b becomes reverse of b, then reverse of a.
    return actionOne(actions_[1]->reverse().get(), actions_[0]->reverse().get());
}

platform::Ref<CCAction> CCSequence::copy() const {
    return actionOne(copyOf(actions_[0].get()).get(), copyOf(actions_[1].get()).get());
}

// CCRepeat

platform::Ref<CCRepeat> CCRepeat::actionWithAction(CCFiniteTimeAction* action, unsigned times) {
    auto repeat = platform::make<CCRepeat>();
    return repeat->initWithAction(action, times) ? repeat : nullptr;
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned times) {
    // A null action fails. The duration is the inner duration times the count, so a 0.5 s action
    // repeated 4 times lasts 2 s.
    if (!action || !initWithDuration(action->duration() * times)) return false;
    times_ = times;
    total_ = 0;
    other_.reset(action);
    return true;
}

// The round count is cleared, and the inner action is started at once for the first round.
void CCRepeat::startWithTarget(CCNode* target) {
    total_ = 0;
    CCIntervalAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCRepeat::stop() {
    stopIfRunning(other_.get());
    CCIntervalAction::stop();
}

void CCRepeat::update(ccTime t) {
    // u measures progress in rounds: t 0.6 with 4 rounds gives 2.4, which is round index 2 at
    // fraction 0.4.
    float u = t * times_;
    // u beyond total_ + 1 means the current round ended since the last update.
    if (u > total_ + 1) {
        // A repetition boundary was crossed: finish this round and begin the next.
        other_->update(1);
        ++total_;
        other_->stop();
        other_->startWithTarget(target_);
        // The new round starts at the leftover fraction: with total_ now 2 and u 2.1, the inner
        // action gets 0.1.
        other_->update(total_ == times_ ? 0 : u - total_);
    } else {
        // Within a round, the fractional part of u is the inner time. At t exactly 1, fmod would
        // give 0, so the value is forced to 1 and the last round is counted.
        float r = std::fmod(u, 1.0f);
        if (t == 1) {
            r = 1;
            ++total_;
        }
        other_->update(std::min(r, 1.0f));
    }
}

bool CCRepeat::isDone() const {
    // total_ reaches times_ through the t 1 update or a boundary crossing in update.
    return total_ == times_;
}

platform::Ref<CCFiniteTimeAction> CCRepeat::reverse() const {
    // The inner action is reversed, and that reverse is repeated the same number of times.
    return actionWithAction(other_->reverse().get(), times_);
}

platform::Ref<CCAction> CCRepeat::copy() const {
    return actionWithAction(copyOf(other_.get()).get(), times_);
}

// CCSpawn

platform::Ref<CCSpawn> CCSpawn::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    auto action = platform::make<CCSpawn>();
    return action->initOne(one, two) ? action : nullptr;
}

platform::Ref<CCFiniteTimeAction> CCSpawn::actions(std::initializer_list<CCFiniteTimeAction*> actions) {
    return foldActions<CCSpawn>(actions, "Spawn");
}

bool CCSpawn::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    PLATFORM_ASSERT(one != nullptr, "Spawn: argument one must be non-nil");
    PLATFORM_ASSERT(two != nullptr, "Spawn: argument two must be non-nil");
    ccTime d1 = one->duration(), d2 = two->duration();
    if (!initWithDuration(std::max(d1, d2))) return false;
    one_.reset(one);
    two_.reset(two);
    // The shorter part is padded with a delay, so both parts share the spawn's duration and one t
    // drives both. For example, 1 s and 3 s make the first part a sequence of itself and a 2 s
    // delay.
    if (d1 > d2)
        two_ = CCSequence::actionOne(two, CCDelayTime::actionWithDuration(d1 - d2).get());
    else if (d1 < d2)
        one_ = CCSequence::actionOne(one, CCDelayTime::actionWithDuration(d2 - d1).get());
    return true;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // Both parts start on the same node, first then second. update feeds them in the same order,
    // so where both set one property, the second part's value is the one that remains.
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void CCSpawn::stop() {
    stopIfRunning(one_.get());
    stopIfRunning(two_.get());
    CCIntervalAction::stop();
}

void CCSpawn::update(ccTime t) {
    one_->update(t);
    two_->update(t);
}

platform::Ref<CCFiniteTimeAction> CCSpawn::reverse() const {
    // The padded parts are reversed, so in the reversed shorter part the delay comes first.
    return actionOne(one_->reverse().get(), two_->reverse().get());
}

platform::Ref<CCAction> CCSpawn::copy() const {
    return actionOne(copyOf(one_.get()).get(), copyOf(two_.get()).get());
}

// CCRotateTo, CCRotateBy

platform::Ref<CCRotateTo> CCRotateTo::actionWithDuration(ccTime duration, float angle) {
    auto action = platform::make<CCRotateTo>();
    return action->initWithDuration(duration, angle) ? action : nullptr;
}

bool CCRotateTo::initWithDuration(ccTime duration, float angle) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    dstAngle_ = angle;
    return true;
}

void CCRotateTo::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    float rotation = target->rotation();
    // The start angle is folded into -360 to 360, keeping its sign: 450 gives 90 and -450 gives
    // -90.
    startAngle_ = rotation > 0 ? std::fmod(rotation, 360.0f) : std::fmod(rotation, -360.0f);
    diffAngle_ = dstAngle_ - startAngle_;
    // The short way round.
    if (diffAngle_ > 180) diffAngle_ -= 360;
    if (diffAngle_ < -180) diffAngle_ += 360;
}

void CCRotateTo::update(ccTime t) {
    // At t 1 the rotation equals startAngle_ + diffAngle_, which matches dstAngle_ only up to a
    // multiple of 360; the example above ends at -10.
    target_->setRotation(startAngle_ + diffAngle_ * t);
}

platform::Ref<CCAction> CCRotateTo::copy() const {
    return actionWithDuration(duration_, dstAngle_);
}

platform::Ref<CCRotateBy> CCRotateBy::actionWithDuration(ccTime duration, float angle) {
    auto action = platform::make<CCRotateBy>();
    return action->initWithDuration(duration, angle) ? action : nullptr;
}

bool CCRotateBy::initWithDuration(ccTime duration, float angle) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    angle_ = angle;
    return true;
}

void CCRotateBy::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // The rotation is relative: the angle is added to the node's rotation at start, without
    // folding.
    startAngle_ = target->rotation();
}

void CCRotateBy::update(ccTime t) {
    target_->setRotation(startAngle_ + angle_ * t);
}

platform::Ref<CCFiniteTimeAction> CCRotateBy::reverse() const {
    return actionWithDuration(duration_, -angle_);
}

platform::Ref<CCAction> CCRotateBy::copy() const {
    return actionWithDuration(duration_, angle_);
}

// CCMoveTo, CCMoveBy

platform::Ref<CCMoveTo> CCMoveTo::actionWithDuration(ccTime duration, CGPoint position) {
    auto action = platform::make<CCMoveTo>();
    return action->initWithDuration(duration, position) ? action : nullptr;
}

bool CCMoveTo::initWithDuration(ccTime duration, CGPoint position) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    endPosition_ = position;
    return true;
}

void CCMoveTo::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    startPosition_ = target->position();
    // delta_ is measured at start, so a node moved before the action runs still ends at
    // endPosition_.
    delta_ = CGPointMake(endPosition_.x - startPosition_.x, endPosition_.y - startPosition_.y);
}

void CCMoveTo::update(ccTime t) {
    target_->setPosition(CGPointMake(startPosition_.x + delta_.x * t, startPosition_.y + delta_.y * t));
}

platform::Ref<CCAction> CCMoveTo::copy() const {
    return actionWithDuration(duration_, endPosition_);
}

platform::Ref<CCMoveBy> CCMoveBy::actionWithDuration(ccTime duration, CGPoint offset) {
    auto action = platform::make<CCMoveBy>();
    return action->initWithDuration(duration, offset) ? action : nullptr;
}

bool CCMoveBy::initWithDuration(ccTime duration, CGPoint offset) {
    // This goes through CCMoveTo's init, so endPosition_ also holds the offset.
    if (!CCMoveTo::initWithDuration(duration, offset)) return false;
    delta_ = offset;
    return true;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    CGPoint offset = delta_;
    CCMoveTo::startWithTarget(target);
    // CCMoveTo::startWithTarget replaces delta_ with end minus start; putting the offset back
    // keeps the move relative. An offset of (10, 0) from (100, 50) ends at (110, 50).
    delta_ = offset;
}

platform::Ref<CCFiniteTimeAction> CCMoveBy::reverse() const {
    return actionWithDuration(duration_, CGPointMake(-delta_.x, -delta_.y));
}

platform::Ref<CCAction> CCMoveBy::copy() const {
    return actionWithDuration(duration_, delta_);
}

// CCJumpBy, CCJumpTo

platform::Ref<CCJumpBy> CCJumpBy::actionWithDuration(ccTime duration, CGPoint position, float height,
                                                     int jumps) {
    auto action = platform::make<CCJumpBy>();
    return action->initWithDuration(duration, position, height, jumps) ? action : nullptr;
}

bool CCJumpBy::initWithDuration(ccTime duration, CGPoint position, float height, int jumps) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    delta_ = position;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void CCJumpBy::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    startPosition_ = target->position();
}

void CCJumpBy::update(ccTime t) {
    // frac runs from 0 to 1 within each jump, and 4·frac·(1 - frac) is a parabola that peaks at 1
    // when frac is 0.5, so height_ is the peak above the straight path. With 2 jumps, t 0.25 gives
    // frac 0.5, the top of the first jump.
    float frac = std::fmod(t * jumps_, 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    target_->setPosition(CGPointMake(startPosition_.x + x, startPosition_.y + y));
}

platform::Ref<CCFiniteTimeAction> CCJumpBy::reverse() const {
    return actionWithDuration(duration_, CGPointMake(-delta_.x, -delta_.y), height_, jumps_);
}

platform::Ref<CCAction> CCJumpBy::copy() const {
    return actionWithDuration(duration_, delta_, height_, jumps_);
}

platform::Ref<CCJumpTo> CCJumpTo::actionWithDuration(ccTime duration, CGPoint position, float height,
                                                     int jumps) {
    auto action = platform::make<CCJumpTo>();
    return action->initWithDuration(duration, position, height, jumps) ? action : nullptr;
}

bool CCJumpTo::initWithDuration(ccTime duration, CGPoint position, float height, int jumps) {
    if (!CCJumpBy::initWithDuration(duration, position, height, jumps)) return false;
    destination_ = position;
    return true;
}

void CCJumpTo::startWithTarget(CCNode* target) {
    CCJumpBy::startWithTarget(target);
    // The base start records the start position; delta_ is then recomputed from the absolute
    // destination, replacing the value init stored.
    delta_ = CGPointMake(destination_.x - startPosition_.x, destination_.y - startPosition_.y);
}

platform::Ref<CCFiniteTimeAction> CCJumpTo::reverse() const {
    return actionWithDuration(duration_, CGPointMake(-destination_.x, -destination_.y), height_, jumps_);
}

platform::Ref<CCAction> CCJumpTo::copy() const {
    return actionWithDuration(duration_, destination_, height_, jumps_);
}

// CCBezierBy, CCBezierTo

namespace {

// One axis of the cubic curve from a (the start, 0 for a relative curve) through b and c to d.
float bezierAt(float a, float b, float c, float d, float t) {
    float s = 1 - t;
    // Cubic Bernstein form: t 0 gives a and t 1 gives d.
    return s * s * s * a + 3 * t * s * s * b + 3 * t * t * s * c + t * t * t * d;
}

ccBezierConfig reversedBezier(const ccBezierConfig& c) {
    CGPoint e = c.endPosition;
    // Reverses a relative curve. Seen from the old end, the new end is -end, and the control
    // points swap and shift by -end, so the path is retraced backwards.
    return ccBezierConfig{CGPointMake(-e.x, -e.y),
                          CGPointMake(c.controlPoint_2.x - e.x, c.controlPoint_2.y - e.y),
                          CGPointMake(c.controlPoint_1.x - e.x, c.controlPoint_1.y - e.y)};
}

} // namespace

platform::Ref<CCBezierBy> CCBezierBy::actionWithDuration(ccTime duration, const ccBezierConfig& bezier) {
    auto action = platform::make<CCBezierBy>();
    return action->initWithDuration(duration, bezier) ? action : nullptr;
}

bool CCBezierBy::initWithDuration(ccTime duration, const ccBezierConfig& bezier) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    config_ = bezier;
    return true;
}

void CCBezierBy::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    startPosition_ = target->position();
}

void CCBezierBy::update(ccTime t) {
    const ccBezierConfig& c = config_;
    // The curve is evaluated from 0 and added to the start position, so every point in config_ is
    // an offset from where the node began.
    float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    target_->setPosition(CGPointMake(startPosition_.x + x, startPosition_.y + y));
}

platform::Ref<CCFiniteTimeAction> CCBezierBy::reverse() const {
    return actionWithDuration(duration_, reversedBezier(config_));
}

platform::Ref<CCAction> CCBezierBy::copy() const {
    return actionWithDuration(duration_, config_);
}

platform::Ref<CCBezierTo> CCBezierTo::actionWithDuration(ccTime duration, const ccBezierConfig& bezier) {
    auto action = platform::make<CCBezierTo>();
    return action->initWithDuration(duration, bezier) ? action : nullptr;
}

bool CCBezierTo::initWithDuration(ccTime duration, const ccBezierConfig& bezier) {
    if (!CCBezierBy::initWithDuration(duration, bezier)) return false;
    given_ = bezier;
    return true;
}

void CCBezierTo::startWithTarget(CCNode* target) {
    CCBezierBy::startWithTarget(target);
    auto relative = [this](CGPoint p) { return CGPointMake(p.x - startPosition_.x, p.y - startPosition_.y); };
    // Absolute points are turned into offsets from the start so CCBezierBy::update can be reused;
    // given_ keeps the absolute points for later starts and for copies.
    config_ = ccBezierConfig{relative(given_.endPosition), relative(given_.controlPoint_1),
                             relative(given_.controlPoint_2)};
}

platform::Ref<CCFiniteTimeAction> CCBezierTo::reverse() const {
    return actionWithDuration(duration_, reversedBezier(given_));
}

platform::Ref<CCAction> CCBezierTo::copy() const {
    return actionWithDuration(duration_, given_);
}

// CCScaleTo, CCScaleBy

platform::Ref<CCScaleTo> CCScaleTo::actionWithDuration(ccTime duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

platform::Ref<CCScaleTo> CCScaleTo::actionWithDuration(ccTime duration, float scaleX, float scaleY) {
    auto action = platform::make<CCScaleTo>();
    return action->initWithDuration(duration, scaleX, scaleY) ? action : nullptr;
}

bool CCScaleTo::initWithDuration(ccTime duration, float scale) {
    return initWithDuration(duration, scale, scale);
}

bool CCScaleTo::initWithDuration(ccTime duration, float scaleX, float scaleY) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    startScaleX_ = target->scaleX();
    startScaleY_ = target->scaleY();
    // The deltas come from the scale at start: going from 2 to 0.5 gives -1.5.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

void CCScaleTo::update(ccTime t) {
    target_->setScaleX(startScaleX_ + deltaX_ * t);
    target_->setScaleY(startScaleY_ + deltaY_ * t);
}

platform::Ref<CCAction> CCScaleTo::copy() const {
    return actionWithDuration(duration_, endScaleX_, endScaleY_);
}

platform::Ref<CCScaleBy> CCScaleBy::actionWithDuration(ccTime duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

platform::Ref<CCScaleBy> CCScaleBy::actionWithDuration(ccTime duration, float scaleX, float scaleY) {
    auto action = platform::make<CCScaleBy>();
    return action->initWithDuration(duration, scaleX, scaleY) ? action : nullptr;
}

void CCScaleBy::startWithTarget(CCNode* target) {
    CCScaleTo::startWithTarget(target);
    // The deltas are overwritten so the end scale is the start times the factor: a start of 2 and
    // a factor of 1.5 give a delta of 1, ending at 3.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

platform::Ref<CCFiniteTimeAction> CCScaleBy::reverse() const {
    // The reciprocal factor undoes the scale; 1.5 reverses to about 0.667.
    return actionWithDuration(duration_, 1 / endScaleX_, 1 / endScaleY_);
}

platform::Ref<CCAction> CCScaleBy::copy() const {
    return actionWithDuration(duration_, endScaleX_, endScaleY_);
}

// CCBlink

platform::Ref<CCBlink> CCBlink::actionWithDuration(ccTime duration, int blinks) {
    auto action = platform::make<CCBlink>();
    return action->initWithDuration(duration, blinks) ? action : nullptr;
}

bool CCBlink::initWithDuration(ccTime duration, int blinks) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    times_ = blinks;
    return true;
}

void CCBlink::update(ccTime t) {
    float slice = 1.0f / times_;
    // The duration is cut into times_ slices, with the node hidden in the first half of each slice
    // and shown in the second. With 4 blinks, t 0.1 is hidden (below 0.125) and t 0.2 is shown.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

platform::Ref<CCFiniteTimeAction> CCBlink::reverse() const {
    // Blinking has no direction, so the reverse is the same blink.
    return actionWithDuration(duration_, times_);
}

platform::Ref<CCAction> CCBlink::copy() const {
    return actionWithDuration(duration_, times_);
}

// CCFadeIn, CCFadeOut, CCFadeTo

platform::Ref<CCFadeIn> CCFadeIn::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCFadeIn>();
    return action->initWithDuration(duration) ? action : nullptr;
}

void CCFadeIn::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // Called only for its assertion, so a target without the colour protocol fails at start rather
    // than at the first update.
    rgbaOf(target);
}

void CCFadeIn::update(ccTime t) {
    // Opacity runs from 0 to 255 whatever the opacity was at start.
    rgbaOf(target_)->setOpacity(toByte(255 * t));
}

platform::Ref<CCFiniteTimeAction> CCFadeIn::reverse() const {
    return CCFadeOut::actionWithDuration(duration_);
}

platform::Ref<CCAction> CCFadeIn::copy() const {
    return durationCopy<CCFadeIn>();
}

platform::Ref<CCFadeOut> CCFadeOut::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCFadeOut>();
    return action->initWithDuration(duration) ? action : nullptr;
}

void CCFadeOut::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    rgbaOf(target);
}

void CCFadeOut::update(ccTime t) {
    rgbaOf(target_)->setOpacity(toByte(255 * (1 - t)));
}

platform::Ref<CCFiniteTimeAction> CCFadeOut::reverse() const {
    return CCFadeIn::actionWithDuration(duration_);
}

platform::Ref<CCAction> CCFadeOut::copy() const {
    return durationCopy<CCFadeOut>();
}

platform::Ref<CCFadeTo> CCFadeTo::actionWithDuration(ccTime duration, uint8_t opacity) {
    auto action = platform::make<CCFadeTo>();
    return action->initWithDuration(duration, opacity) ? action : nullptr;
}

bool CCFadeTo::initWithDuration(ccTime duration, uint8_t opacity) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    toOpacity_ = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // The start opacity is read when the action starts, so the fade begins from the current value.
    fromOpacity_ = rgbaOf(target)->opacity();
}

void CCFadeTo::update(ccTime t) {
    // For example, going from 200 to 50, t 0.5 gives 200 + (-150 × 0.5) = 125.
    rgbaOf(target_)->setOpacity(toByte(fromOpacity_ + (toOpacity_ - fromOpacity_) * t));
}

platform::Ref<CCAction> CCFadeTo::copy() const {
    return actionWithDuration(duration_, toOpacity_);
}

// CCTintTo, CCTintBy

platform::Ref<CCTintTo> CCTintTo::actionWithDuration(ccTime duration, uint8_t red, uint8_t green,
                                                     uint8_t blue) {
    auto action = platform::make<CCTintTo>();
    return action->initWithDuration(duration, red, green, blue) ? action : nullptr;
}

bool CCTintTo::initWithDuration(ccTime duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    to_ = ccc3(red, green, blue);
    return true;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    from_ = rgbaOf(target)->color();
}

void CCTintTo::update(ccTime t) {
    // The uint8_t channels are promoted to int before subtracting, so a falling channel gives a
    // negative difference: from 255 to 0, t 0.5 gives 127.
    auto channel = [t](uint8_t from, uint8_t to) { return toByte(from + (to - from) * t); };
    rgbaOf(target_)->setColor(
        ccc3(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

platform::Ref<CCAction> CCTintTo::copy() const {
    return actionWithDuration(duration_, to_.r, to_.g, to_.b);
}

platform::Ref<CCTintBy> CCTintBy::actionWithDuration(ccTime duration, int16_t red, int16_t green,
                                                     int16_t blue) {
    auto action = platform::make<CCTintBy>();
    return action->initWithDuration(duration, red, green, blue) ? action : nullptr;
}

bool CCTintBy::initWithDuration(ccTime duration, int16_t red, int16_t green, int16_t blue) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    // The deltas are signed so a channel can fall. A delta of -100 from 180 ends at 80, and a
    // result outside 0 to 255 saturates in toByte.
    deltaR_ = red;
    deltaG_ = green;
    deltaB_ = blue;
    return true;
}

void CCTintBy::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    ccColor3B color = rgbaOf(target)->color();
    fromR_ = color.r;
    fromG_ = color.g;
    fromB_ = color.b;
}

void CCTintBy::update(ccTime t) {
    auto channel = [t](int16_t from, int16_t delta) { return toByte(from + delta * t); };
    rgbaOf(target_)->setColor(
        ccc3(channel(fromR_, deltaR_), channel(fromG_, deltaG_), channel(fromB_, deltaB_)));
}

platform::Ref<CCFiniteTimeAction> CCTintBy::reverse() const {
    // Each channel is negated; the cast brings the int result of unary minus back to int16_t.
    return actionWithDuration(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                              static_cast<int16_t>(-deltaB_));
}

platform::Ref<CCAction> CCTintBy::copy() const {
    return actionWithDuration(duration_, deltaR_, deltaG_, deltaB_);
}

// CCDelayTime

platform::Ref<CCDelayTime> CCDelayTime::actionWithDuration(ccTime duration) {
    auto action = platform::make<CCDelayTime>();
    return action->initWithDuration(duration) ? action : nullptr;
}

// Does nothing, since only its duration counts; CCSpawn uses it as padding.
void CCDelayTime::update(ccTime) {}

platform::Ref<CCFiniteTimeAction> CCDelayTime::reverse() const {
    return actionWithDuration(duration_);
}

platform::Ref<CCAction> CCDelayTime::copy() const {
    return durationCopy<CCDelayTime>();
}

// CCReverseTime

platform::Ref<CCReverseTime> CCReverseTime::actionWithAction(CCFiniteTimeAction* action) {
    auto reversed = platform::make<CCReverseTime>();
    return reversed->initWithAction(action) ? reversed : nullptr;
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    // A null action fails, and the duration is taken from the inner action.
    if (!action || !initWithDuration(action->duration())) return false;
    other_.reset(action);
    return true;
}

void CCReverseTime::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCReverseTime::stop() {
    stopIfRunning(other_.get());
    CCIntervalAction::stop();
}

void CCReverseTime::setAmplitudeRate(float amplitudeRate) {
    auto* inner = dynamic_cast<CCIntervalAction*>(other_.get());
    // Forwarded only when the inner action is an interval action; otherwise the base method
    // throws.
    if (!inner) return CCIntervalAction::setAmplitudeRate(amplitudeRate);
    inner->setAmplitudeRate(amplitudeRate);
}

void CCReverseTime::update(ccTime t) {
    // Drives the inner action from its end back to its start: t 0.25 gives inner time 0.75.
    other_->update(1 - t);
}

platform::Ref<CCFiniteTimeAction> CCReverseTime::reverse() const {
    // Reversing a reversal returns the inner action through copyOf, not another wrapper.
    return copyOf(other_.get());
}

platform::Ref<CCAction> CCReverseTime::copy() const {
    return actionWithAction(copyOf(other_.get()).get());
}
