/*
 * Builds the two kinds of touch registration. Each factory makes a handler and runs its init, and
 * returns null if init fails. The base init stores the delegate object and the priority with no
 * phase enabled; each subclass init then records the typed interface pointer and enables every
 * phase.
 */
#include "engine/CCTouchHandler.h"

#include "platform/foundation/Exception.h"

bool CCTouchHandler::initWithDelegate(platform::Object* delegate, int priority) {
    PLATFORM_ASSERT(delegate, "Touch delegate may not be nil");
    delegate_.reset(delegate);
    priority_ = priority;
    enabledSelectors_ = 0;
    return true;
}

// The delegate arrives twice: as a plain pointer for the null check, and as its dynamic_cast to
// platform::Object. A null cast from a non-null delegate means the delegate does not derive from
// platform::Object.
platform::Object* CCTouchHandler::objectOf(const void* delegate, platform::Object* object) {
    PLATFORM_ASSERT(delegate, "Touch delegate may not be nil");
    PLATFORM_ASSERT(object, "Touch delegate must be a platform object");
    return object;
}

platform::Ref<CCStandardTouchHandler>
CCStandardTouchHandler::handlerWithDelegate(CCStandardTouchDelegate* delegate, int priority) {
    auto handler = platform::make<CCStandardTouchHandler>();
    return handler->initWithDelegate(delegate, priority) ? handler : nullptr;
}

bool CCStandardTouchHandler::initWithDelegate(CCStandardTouchDelegate* delegate, int priority) {
    if (!CCTouchHandler::initWithDelegate(objectOf(delegate, dynamic_cast<platform::Object*>(delegate)),
                                          priority))
        return false;
    standardDelegate_ = delegate;
    enabledSelectors_ = kCCTouchSelectorAllBits;
    return true;
}

platform::Ref<CCTargetedTouchHandler>
CCTargetedTouchHandler::handlerWithDelegate(CCTargetedTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
    auto handler = platform::make<CCTargetedTouchHandler>();
    return handler->initWithDelegate(delegate, priority, swallowsTouches) ? handler : nullptr;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTargetedTouchDelegate* delegate, int priority,
                                              bool swallowsTouches) {
    if (!CCTouchHandler::initWithDelegate(objectOf(delegate, dynamic_cast<platform::Object*>(delegate)),
                                          priority))
        return false;
    targetedDelegate_ = delegate;
    swallowsTouches_ = swallowsTouches;
    // A fresh set, so a handler that is initialised again keeps no earlier claims.
    claimedTouches_ = platform::TouchSet();
    enabledSelectors_ = kCCTouchSelectorAllBits;
    return true;
}
