// One registration with the touch dispatcher: a delegate, its priority and the phases it is sent.
//
// Ownership: a handler holds its delegate by a counted reference from init until it is destroyed, so a
// registered delegate lives at least as long as its registration. Main thread only.
#pragma once

#include <cstdint>

#include "engine/CCTouchDelegateProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Touch.h"

// Phase bits of enabledSelectors.
enum : uint32_t {
    kCCTouchSelectorBeganBit = 1 << 0,
    kCCTouchSelectorMovedBit = 1 << 1,
    kCCTouchSelectorEndedBit = 1 << 2,
    kCCTouchSelectorCancelledBit = 1 << 3,
    kCCTouchSelectorAllBits = 0xf,
};

class CCTouchHandler : public platform::Object {
public:
    // Asserts a delegate. Stores it and the priority; no phase is enabled yet.
    bool initWithDelegate(platform::Object* delegate, int priority);

    platform::Object* delegate() const { return delegate_.get(); }
    // Smaller numbers are served first. Changing it does not move a registered handler.
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    // The phase callbacks the dispatcher makes (kCCTouchSelector...Bit).
    uint32_t enabledSelectors() const { return enabledSelectors_; }
    void setEnabledSelectors(uint32_t selectors) { enabledSelectors_ = selectors; }

protected:
    // A delegate interface pointer to the object behind it; asserts one.
    static platform::Object* objectOf(const void* delegate, platform::Object* object);

    platform::Ref<platform::Object> delegate_;
    int priority_ = 0;
    uint32_t enabledSelectors_ = 0;
};

// A standard delegate's registration: it is sent the set of touches of each phase.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Null when init fails.
    static platform::Ref<CCStandardTouchHandler> handlerWithDelegate(CCStandardTouchDelegate* delegate,
                                                                     int priority);
    // Every phase is enabled: a delegate's phases it does not implement do nothing.
    bool initWithDelegate(CCStandardTouchDelegate* delegate, int priority);

    // Alive while the handler is.
    CCStandardTouchDelegate* standardDelegate() const { return standardDelegate_; }

private:
    CCStandardTouchDelegate* standardDelegate_ = nullptr;
};

// A targeted delegate's registration: it claims touches one by one when they begin and follows them.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    static platform::Ref<CCTargetedTouchHandler> handlerWithDelegate(CCTargetedTouchDelegate* delegate,
                                                                     int priority, bool swallowsTouches);
    bool initWithDelegate(CCTargetedTouchDelegate* delegate, int priority, bool swallowsTouches);

    CCTargetedTouchDelegate* targetedDelegate() const { return targetedDelegate_; }
    // A swallowed touch is not offered to the handlers after this one.
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    // The touches claimed and not yet ended or cancelled (held by the set).
    const platform::TouchSet& claimedTouches() const { return claimedTouches_; }

private:
    friend class CCTouchDispatcher;
    CCTargetedTouchDelegate* targetedDelegate_ = nullptr;
    bool swallowsTouches_ = false;
    platform::TouchSet claimedTouches_;
};
