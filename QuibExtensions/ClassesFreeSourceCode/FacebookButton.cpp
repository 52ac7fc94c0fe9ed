/*
 * Both methods fix the button's picture name and position and pass the target and selector on to
 * SimpleButton. The factory returns null when that initialisation fails.
 */
#include "QuibExtensions/ClassesFreeSourceCode/FacebookButton.h"

using platform::Ref;

Ref<FacebookButton> FacebookButton::facebookButtonWithTarget(platform::Object* target,
                                                             CCMenuItemSelector selector) {
    auto button = platform::make<FacebookButton>();
    return button->initWithTarget(target, selector) ? button : nullptr;
}

bool FacebookButton::initWithTarget(platform::Object* target, CCMenuItemSelector selector) {
    return initWithPosition(CGPoint{297, 457}, "facebook_button", target, selector);
}
