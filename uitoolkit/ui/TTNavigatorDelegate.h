// What a navigator tells its delegate while it opens a URL. Every operation has a default that changes
// nothing, so a delegate implements only what it cares about. Implementers derive from platform::Object
// too (the navigator holds its delegate weakly).
#pragma once

#include "platform/foundation/URL.h"
#include "platform/ui/ViewController.h"

class TTBaseNavigator;

class TTNavigatorDelegate {
public:
    virtual ~TTNavigatorDelegate() = default;
    // False stops the opening. True by default.
    virtual bool navigatorShouldOpenURL(TTBaseNavigator* navigator, const platform::URL* url) {
        (void)navigator;
        (void)url;
        return true;
    }
    // The URL to open in place of `url`; null stops the opening. `url` itself by default.
    virtual platform::Ref<platform::URL> navigatorURLToOpen(TTBaseNavigator* navigator,
                                                            const platform::URL* url) {
        (void)navigator;
        return platform::Ref<platform::URL>(const_cast<platform::URL*>(url));
    }
    // The controller about to be shown for `url`; null when the URL goes outside the application.
    virtual void navigatorWillOpenURL(TTBaseNavigator* navigator, const platform::URL* url,
                                      platform::ViewController* controller) {
        (void)navigator;
        (void)url;
        (void)controller;
    }
};
