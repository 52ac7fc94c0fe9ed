// The base of controllers shown over another controller's screen instead of being pushed (sheets, alerts,
// text-entry popups). The navigator shows one by making it the parent's popup (which holds it), giving
// it the parent as super controller and calling showInView with the parent's view; a closing popup
// detaches itself from its parent (detachFromSuperController), which lets it go.
//
// It starts with the application's status-bar style, and never counts as the top controller.
// Main thread only.
#pragma once

#include "uitoolkit/ui/TTModelViewController.h"

class TTPopupViewController : public TTModelViewController, public TTCanBeTopViewController {
public:
    TTPopupViewController();

    // Empty here: subclasses show and close themselves.
    virtual void showInView(platform::View* view, bool animated);
    virtual void dismissPopupViewControllerAnimated(bool animated);

    bool canBeTopViewController() override { return false; }

protected:
    // Tells the super controller it shows this popup no more, when it still does.
    void detachFromSuperController();
};
