// What a social screen shows in place of a page that could not load: the framework's load-error page with a
// headline naming the service. The owner makes it the size of its page area, fills it with `showError` and
// hears the button through its target and action. Lengths are points. Main thread only.
#pragma once

#include <string>

#include "ClassesUIKit/QuibLoadErrorView.h"

class SocialLoadErrorView : public QuibLoadErrorView {
public:
    // `service` names what could not be reached ("Facebook"); the reason is the error's description.
    void showError(const std::string& service, platform::Error* error) {
        QuibLoadErrorView::showError(service + " could not be reached.", error);
    }
};
