// The root of the toolkit's screens: applies its bar and status-bar styles as its view appears, tells
// itself where the keyboard goes (when asked to), keeps the state of a view dropped on a memory warning
// (`frozenState`) for the view that comes back, and hands rotation to a popup shown over it.
//
// Keyboard: with autoresizesForKeyboard on, the platform's four keyboard notices arrive here. A will-show
// (and a did-hide) while the view is appearing resizes through keyboardWillAppear (keyboardDidDisappear),
// animated over ttkDefaultTransitionDuration when the keyboard's y moved; a did-show calls
// keyboardDidAppear and a will-hide keyboardWillDisappear whether or not the view is appearing. Each hook
// gets the keyboard's size as bounds at (0, 0), in points.
//
// Saving: a toolkit screen is saved by the navigator (persistView answers true) and writes nothing of its
// own; screens with state override persistView and restoreView.
//
// Main thread only.
#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

namespace platform {
class Notification;
}

class TTBaseViewController : public platform::ViewController, public TTPersistentController {
public:
    TTBaseViewController();
    // Forgets what the toolkit recorded for it (its popup goes) and stops observing the keyboard.
    ~TTBaseViewController() override;

    platform::BarStyle navigationBarStyle() const { return navigationBarStyle_; }
    void setNavigationBarStyle(platform::BarStyle style) { navigationBarStyle_ = style; }
    // Retained; null leaves the bar's own colour.
    platform::Color* navigationBarTintColor() const { return navigationBarTintColor_.get(); }
    void setNavigationBarTintColor(platform::Color* color) { navigationBarTintColor_.reset(color); }
    platform::StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(platform::StatusBarStyle style) { statusBarStyle_ = style; }
    // A dictionary, or null when nothing is frozen.
    const platform::Value& frozenState() const { return frozenState_; }
    void setFrozenState(platform::Value state) { frozenState_ = std::move(state); }
    // Between viewWillAppear and viewWillDisappear.
    bool isViewAppearing() const { return isViewAppearing_; }
    // Appeared since its view was last loaded (cleared when a memory warning freezes it).
    bool hasViewAppeared() const { return hasViewAppeared_; }

    bool autoresizesForKeyboard() const { return autoresizesForKeyboard_; }
    void setAutoresizesForKeyboard(bool autoresizes);

    // ---- keyboard hooks (empty here)
    virtual void keyboardWillAppear(bool animated, platform::Rect bounds);
    virtual void keyboardWillDisappear(bool animated, platform::Rect bounds);
    virtual void keyboardDidAppear(bool animated, platform::Rect bounds);
    virtual void keyboardDidDisappear(bool animated, platform::Rect bounds);

    // ---- keyboard notices
    virtual void keyboardWillShow(platform::Notification* notification);
    virtual void keyboardDidShow(platform::Notification* notification);
    virtual void keyboardWillHide(platform::Notification* notification);
    virtual void keyboardDidHide(platform::Notification* notification);
    virtual void resizeForKeyboard(platform::Notification* notification, bool appearing);

    // ---- saving (TTPersistentController)
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    // ---- the platform's calls
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                   double duration) override;
    void didRotateFromInterfaceOrientation(platform::InterfaceOrientation fromOrientation) override;
    platform::View* rotatingHeaderView() override;
    platform::View* rotatingFooterView() override;

protected:
    void setViewAppearing(bool appearing) { isViewAppearing_ = appearing; }
    void setHasViewAppeared(bool appeared) { hasViewAppeared_ = appeared; }

private:
    platform::BarStyle navigationBarStyle_ = platform::BarStyle::Default;
    platform::Ref<platform::Color> navigationBarTintColor_;
    platform::StatusBarStyle statusBarStyle_ = platform::StatusBarStyle::Default;
    platform::Value frozenState_;
    bool isViewAppearing_ = false;
    bool hasViewAppeared_ = false;
    bool autoresizesForKeyboard_ = false;
};
