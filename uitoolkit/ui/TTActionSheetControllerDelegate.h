// What an action-sheet controller's client hears: the platform sheet's callbacks, passed on unchanged,
// and (through the optional interface below) the question whether a dismissed button's URL is opened.
#pragma once

#include <string>

#include "platform/ui/ActionSheet.h"

class TTActionSheetController;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTActionSheetControllerDelegate : public platform::ActionSheetDelegate {
public:
    // Optional: asked once the sheet is gone, with the button's URL (empty for none); true opens it. A
    // delegate without it has the URL opened.
    class OpensURL {
    public:
        virtual ~OpensURL() = default;
        virtual bool actionSheetControllerDidDismissWithButtonIndex(TTActionSheetController* controller,
                                                                    int buttonIndex,
                                                                    const std::string& url) = 0;
    };
};
