// What a web controller's owner may hear. The toolkit's controller sends none of these itself: they are
// there for subclasses that tell their owner about the pages they show.
#pragma once

#include <string>

class TTWebController;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTWebControllerDelegate {
public:
    virtual ~TTWebControllerDelegate() = default;
    virtual void webControllerDidOpenURL(TTWebController* controller, const std::string& url) {
        (void)controller;
        (void)url;
    }
};
