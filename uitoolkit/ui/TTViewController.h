// A toolkit screen with the style sheet's looks: its bar is tinted with the sheet's navigation-bar tint,
// its default view (no nib name) is a plain view in the sheet's background colour over the navigation
// frame (the whole screen with wantsFullScreenLayout), and the main request queue is suspended while it
// animates in, so that images do not load during the transition. Main thread only.
#pragma once

#include "uitoolkit/ui/TTNavigatorViewController.h"

class TTSearchDisplayController;
class TTTableViewController;

class TTViewController : public TTNavigatorViewController {
public:
    TTViewController();
    // Out of line: the search display's class is only declared here.
    ~TTViewController() override;

    // Forgets what the toolkit recorded for controllers that are gone: the navigator's records, then the
    // common ones.
    static void doGarbageCollection();

    void loadView() override;
    // Suspends the main request queue until viewDidAppear.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Drops the search display.
    void viewDidUnload() override;

    // The search display, made with a search bar (sized to fit, placed by the caller) by the first
    // setSearchViewController; null before, and after one with none.
    TTSearchDisplayController* searchController() const { return searchController_.get(); }
    // The search display's results controller (which gets this one as its super controller); none drops
    // the display.
    TTTableViewController* searchViewController() const;
    void setSearchViewController(TTTableViewController* controller);

private:
    platform::Ref<TTSearchDisplayController> searchController_;
};
