// What a tab bar tells its delegate. The implementer derives from platform::Object; the bar holds it
// weakly, so a delegate that goes away is no longer told.
#pragma once

class TTTabBar;

class TTTabDelegate {
public:
    virtual ~TTTabDelegate() = default;
    // The selection changed to `selectedIndex` (the bar's kNotFoundIndex when none is selected). Optional.
    virtual void tabBar(TTTabBar* tabBar, int selectedIndex) {
        (void)tabBar;
        (void)selectedIndex;
    }
};
