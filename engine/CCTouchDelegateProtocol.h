// What the touch dispatcher calls on the objects registered with it.
//
// A targeted delegate sees one touch at a time and claims, by answering true from ccTouchBegan, the touches
// it wants to follow; it then gets their later phases. A standard delegate sees the set of touches of a
// phase that no swallowing targeted delegate kept.
//
// A delegate must also derive from platform::Object: the dispatcher holds it by a counted reference while
// it is registered. Locations are in the touch's view (points); convert with the director. Main thread only.
#pragma once

#include "platform/ui/Touch.h"

class CCTargetedTouchDelegate {
public:
    virtual ~CCTargetedTouchDelegate() = default;
    // True claims the touch: its later phases come to this delegate.
    virtual bool ccTouchBegan(platform::Touch* touch, platform::Event* event) = 0;
    virtual void ccTouchMoved(platform::Touch*, platform::Event*) {}
    virtual void ccTouchEnded(platform::Touch*, platform::Event*) {}
    virtual void ccTouchCancelled(platform::Touch*, platform::Event*) {}
};

class CCStandardTouchDelegate {
public:
    virtual ~CCStandardTouchDelegate() = default;
    virtual void ccTouchesBegan(const platform::TouchSet&, platform::Event*) {}
    virtual void ccTouchesMoved(const platform::TouchSet&, platform::Event*) {}
    virtual void ccTouchesEnded(const platform::TouchSet&, platform::Event*) {}
    virtual void ccTouchesCancelled(const platform::TouchSet&, platform::Event*) {}
};
