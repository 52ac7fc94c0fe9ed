// What the GL view hands its touches to (the engine's touch dispatcher). Each phase arrives as the view
// received it: the touches of that phase and their event.
#pragma once

#include "platform/ui/Touch.h"

class EAGLTouchDelegate {
public:
    virtual ~EAGLTouchDelegate() = default;
    virtual void touchesBegan(const platform::TouchSet& touches, platform::Event* event) = 0;
    virtual void touchesMoved(const platform::TouchSet& touches, platform::Event* event) = 0;
    virtual void touchesEnded(const platform::TouchSet& touches, platform::Event* event) = 0;
    virtual void touchesCancelled(const platform::TouchSet& touches, platform::Event* event) = 0;
};
