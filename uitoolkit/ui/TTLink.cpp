/*
 * Builds a link control that starts with touches off and registers its own touch-up-inside
 * handler. Setting an action turns touches on. A press lazily adds a style-sheet highlight view
 * that covers the bounds. A finger that moves outside the bounds clears the highlight and stops
 * tracking. A tap hands the current action to the global navigator.
 */
#include "uitoolkit/ui/TTLink.h"

#include "platform/ui/Touch.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTNavigator.h"

TTLink::~TTLink() = default;

bool TTLink::initWithFrame(platform::Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    setUserInteractionEnabled(false);
    // Registered once at init, so every action later set through setURLAction or setURL is opened
    // by the same handler.
    addTarget(this, SEL(TTLink, linkTouched), platform::ControlEventTouchUpInside);
    return true;
}

void TTLink::setURLAction(TTURLAction* action) {
    URLAction_.reset(action);
    setUserInteractionEnabled(action != nullptr);
}

std::string TTLink::URL() const {
    return URLAction_ ? URLAction_->urlPath() : std::string();
}

void TTLink::setURL(const std::string& path) {
    platform::Ref<TTURLAction> action = TTURLAction::actionWithURLPath(path);
    // setURL always gives an animated action; setURLAction takes one with any animation setting.
    action->applyAnimated(true);
    setURLAction(action.get());
}

void TTLink::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (!highlighted) {
        if (highlightView_) highlightView_->setHidden(true);
        return;
    }
    // Made on the first press and reused afterwards.
    if (!highlightView_) {
        highlightView_ = platform::makeView<TTView>(bounds());
        highlightView_->setStyle(
            TTStyleSheet::globalStyleSheet()->styleWithSelector("linkHighlighted").get());
        highlightView_->setBackgroundColor(platform::Color::clearColor().get());
        highlightView_->setUserInteractionEnabled(false);
        addSubview(highlightView_.get());
    }
    // The frame is set again on every press, so a link resized since its last press is still fully
    // covered.
    highlightView_->setFrame(bounds());
    highlightView_->setHidden(false);
}

bool TTLink::continueTrackingWithTouch(platform::Touch* touch, platform::Event* event) {
    // A null touch counts as having left the link.
    if (touch && pointInside(touch->locationInView(this), event)) return true;
    setHighlighted(false);
    return false;
}

void TTLink::linkTouched(platform::Object*) {
    // Held strongly for the whole call, so the action stays alive even if opening it leads to a
    // new action being set on this link.
    platform::Ref<TTURLAction> action = URLAction_;
    if (TTNavigator* navigator = TTNavigator::navigator(); navigator && action)
        navigator->openURLAction(action.get());
}
