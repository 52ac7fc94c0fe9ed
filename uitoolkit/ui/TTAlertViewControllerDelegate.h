// What an alert-view controller's client hears: the platform alert's callbacks, passed on unchanged, and
// (through the optional interface below) the question whether a dismissed button's URL is opened.
#pragma once

#include <string>

#include "platform/ui/AlertView.h"

class TTAlertViewController;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTAlertViewControllerDelegate : public platform::AlertViewDelegate {
public:
    // Optional: asked once the alert is gone, with the button's URL (empty for none); true opens it. A
    // delegate without it has the URL opened.
    class OpensURL {
    public:
        virtual ~OpensURL() = default;
        virtual bool alertViewControllerDidDismissWithButtonIndex(TTAlertViewController* controller,
                                                                  int buttonIndex,
                                                                  const std::string& url) = 0;
    };
};
