/*
 * A URL request is built by one factory and chainable builders, each setting one field and
 * returning the same action.
 */
#include "uitoolkit/ui/TTURLAction.h"

using namespace platform;

Ref<TTURLAction> TTURLAction::actionWithURLPath(std::string urlPath) {
    Ref<TTURLAction> action = make<TTURLAction>();
    // The path is moved in, so the caller's string is not copied again.
    action->initWithURLPath(std::move(urlPath));
    return action;
}

bool TTURLAction::init() {
    return initWithURLPath({});
}

// Every field is reset, not only the path, so calling init again on an action drops any query,
// state or presentation set earlier.
bool TTURLAction::initWithURLPath(std::string urlPath) {
    urlPath_ = std::move(urlPath);
    parentURLPath_.clear();
    query_ = Value();
    state_ = Value();
    animated_ = false;
    withDelay_ = false;
    transition_ = View::AnimationTransition::None;
    return true;
}

// Each apply method returns this, so calls chain on the object the factory returned.
TTURLAction* TTURLAction::applyParentURLPath(std::string parentURLPath) {
    parentURLPath_ = std::move(parentURLPath);
    return this;
}

TTURLAction* TTURLAction::applyQuery(Value query) {
    query_ = std::move(query);
    return this;
}

TTURLAction* TTURLAction::applyState(Value state) {
    state_ = std::move(state);
    return this;
}

TTURLAction* TTURLAction::applyAnimated(bool animated) {
    animated_ = animated;
    return this;
}

TTURLAction* TTURLAction::applyWithDelay(bool withDelay) {
    withDelay_ = withDelay;
    return this;
}

TTURLAction* TTURLAction::applyTransition(View::AnimationTransition transition) {
    transition_ = transition;
    return this;
}
