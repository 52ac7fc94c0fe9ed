/*
 * Implements the base action and two wrappers around an inner action. Each factory makes an object
 * with make and returns null when its init fails. The base keeps the target, the original target
 * and the tag; its update and step only log. CCRepeatForever and CCSpeed hold a reference to an
 * inner action, forward startWithTarget to it on the same node and pass each frame's step on to
 * it. Their copy and reverse build a new wrapper over a copy or reverse of the inner action.
 */
#include "engine/CCAction.h"

#include <cstdint>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

// CCAction

platform::Ref<CCAction> CCAction::action() {
    auto action = platform::make<CCAction>();
    // A failed init yields null rather than a half-made action.
    return action->init() ? action : nullptr;
}

bool CCAction::init() {
    // Both targets are cleared, so a fresh action points at no node until startWithTarget.
    originalTarget_ = target_ = nullptr;
    tag_ = -1;
    return true;
}

void CCAction::startWithTarget(CCNode* target) {
    originalTarget_ = target_ = target;
}

void CCAction::stop() {
    target_ = nullptr;
}

bool CCAction::isDone() const {
    // The base is done at once: after its single step the runner stops and drops it.
    return true;
}

void CCAction::update(ccTime) {
    platform::log("[Action update]. override me");
}

void CCAction::step(ccTime) {
    platform::log("[Action step]. override me");
}

platform::Ref<CCAction> CCAction::copy() const {
    return plainCopy<CCAction>();
}

std::string CCAction::description() const {
    // The address is printed as hex padded to at least eight digits; a 64-bit address may print
    // more.
    return platform::format("<%s = %08llX | Tag = %i>", std::string(className()).c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), tag_);
}

// CCFiniteTimeAction

platform::Ref<CCFiniteTimeAction> CCFiniteTimeAction::action() {
    auto action = platform::make<CCFiniteTimeAction>();
    return action->init() ? action : nullptr;
}

platform::Ref<CCFiniteTimeAction> CCFiniteTimeAction::reverse() const {
    // By default there is no undo, so wrappers built on reverse also return null.
    return nullptr;
}

platform::Ref<CCAction> CCFiniteTimeAction::copy() const {
    return plainCopy<CCFiniteTimeAction>();
}

// CCRepeatForever

platform::Ref<CCRepeatForever> CCRepeatForever::actionWithAction(CCFiniteTimeAction* action) {
    auto repeat = platform::make<CCRepeatForever>();
    return repeat->initWithAction(action) ? repeat : nullptr;
}

bool CCRepeatForever::initWithAction(CCFiniteTimeAction* action) {
    // A null inner action makes init fail, and the factory then returns null.
    if (!action || !CCAction::init()) return false;
    other_.reset(action);
    return true;
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCRepeatForever::step(ccTime dt) {
    other_->step(dt);
    // When the inner cycle ends, it is restarted on this action's target and stepped with 0, so
    // the new cycle starts at its beginning rather than with the frame's remainder.
    if (other_->isDone()) {
        other_->startWithTarget(target_);
        other_->step(0);
    }
}

bool CCRepeatForever::isDone() const {
    // Never finishes by itself; it runs until it is removed.
    return false;
}

platform::Ref<CCAction> CCRepeatForever::copy() const {
    // The inner action is copied too, so the two wrappers never drive one inner action on two
    // nodes.
    return actionWithAction(copyOf(other_.get()).get());
}

platform::Ref<CCRepeatForever> CCRepeatForever::reverse() const {
    platform::Ref<CCFiniteTimeAction> inner = other_->reverse();
    return inner ? actionWithAction(inner.get()) : nullptr;
}

// CCSpeed

platform::Ref<CCSpeed> CCSpeed::actionWithAction(CCAction* action, float speed) {
    auto wrapper = platform::make<CCSpeed>();
    return wrapper->initWithAction(action, speed) ? wrapper : nullptr;
}

bool CCSpeed::initWithAction(CCAction* action, float speed) {
    if (!action || !CCAction::init()) return false;
    other_.reset(action);
    speed_ = speed;
    return true;
}

void CCSpeed::startWithTarget(CCNode* target) {
    CCAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCSpeed::step(ccTime dt) {
    // With speed 2 and a frame delta of 0.016 s, the inner action receives 0.032 s.
    other_->step(dt * speed_);
}

bool CCSpeed::isDone() const {
    return other_->isDone();
}

void CCSpeed::stop() {
    // The inner action stops first, while this action still has its target.
    other_->stop();
    CCAction::stop();
}

platform::Ref<CCAction> CCSpeed::copy() const {
    return actionWithAction(copyOf(other_.get()).get(), speed_);
}

platform::Ref<CCSpeed> CCSpeed::reverse() const {
    // Only a finite-time inner action has a reverse; any other kind gives null.
    auto* finite = dynamic_cast<CCFiniteTimeAction*>(other_.get());
    platform::Ref<CCFiniteTimeAction> inner = finite ? finite->reverse() : nullptr;
    return inner ? actionWithAction(inner.get(), speed_) : nullptr;
}
