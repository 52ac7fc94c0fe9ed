// A ready-made SimpleButton: the pictures "facebook_button" at (297, 457).
#pragma once

#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"

class FacebookButton : public SimpleButton {
public:
    // Null when initialisation fails.
    static platform::Ref<FacebookButton> facebookButtonWithTarget(platform::Object* target,
                                                                  CCMenuItemSelector selector);
    // Returns what initWithPosition returns, using the fixed picture and position.
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector);
};
