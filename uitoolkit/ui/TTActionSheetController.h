// The platform's action sheet under the toolkit's controller model: each button may carry a URL, opened
// through the navigator when the sheet is dismissed with that button, unless the delegate declines
// (TTActionSheetControllerDelegate::OpensURL). The controller's view is its sheet (a TTActionSheet);
// the controller is shown and dismissed as a popup.
//
// Lifetime: while the sheet is on screen it holds its controller, and lets it go at the end of the event
// turn in which it leaves the screen; a controller whose sheet is leaving with an animation keeps itself
// until the sheet's dismissal has been told. A controller whose sheet is dismissed detaches from the
// controller it was shown over. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "uitoolkit/ui/TTActionSheetControllerDelegate.h"
#include "uitoolkit/ui/TTPopupViewController.h"

// The sheet a TTActionSheetController makes as its view.
class TTActionSheet : public platform::ActionSheet {
public:
    // The controller that made the sheet (not owned while the sheet is off screen).
    platform::ViewController* popupViewController() const { return popupViewController_.get(); }
    void setPopupViewController(platform::ViewController* controller);
    // Holds the controller while in a superview; on leaving, lets it go at the end of the turn and
    // forgets it.
    void didMoveToSuperview() override;

private:
    platform::Weak<platform::ViewController> popupViewController_;
    platform::Ref<platform::ViewController> held_;
};

class TTActionSheetController : public TTPopupViewController, public platform::ActionSheetDelegate {
public:
    TTActionSheetController();
    // Clears its sheet's delegate.
    ~TTActionSheetController() override;
    // No title, no delegate.
    bool init();
    bool initWithTitle(const std::string& title);
    // Sets the title on the sheet (which makes it) when not empty. Answers true.
    bool initWithTitle(const std::string& title, TTActionSheetControllerDelegate* delegate);
    // Starts an empty URL list.
    bool initWithNibName(std::string nibName, platform::Bundle* bundle);

    // The controller's view, made on first use.
    TTActionSheet* actionSheet();

    // Each adds a button (an empty URL: none) and answers its index.
    int addButtonWithTitle(const std::string& title, const std::string& url);
    int addCancelButtonWithTitle(const std::string& title, const std::string& url);
    int addDestructiveButtonWithTitle(const std::string& title, const std::string& url);
    // Empty for a button without URL and for an index outside the buttons.
    std::string buttonURLAtIndex(int index) const;

    platform::Object* userInfo() const { return userInfo_.get(); }
    void setUserInfo(platform::Object* userInfo) { userInfo_.reset(userInfo); }
    TTActionSheetControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTActionSheetControllerDelegate* delegate) { delegate_ = delegate; }

    // Appear calls around showing the sheet over `view`'s window.
    void showInView(platform::View* view, bool animated) override;
    // Disappear calls around dismissing the sheet with its cancel button's index.
    void dismissPopupViewControllerAnimated(bool animated) override;
    // Nothing is saved.
    bool persistView(platform::Value& state) override;
    void loadView() override;

    // ---- the sheet's callbacks, passed on
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int buttonIndex) override;
    void willPresentActionSheet(platform::ActionSheet* sheet) override;
    void didPresentActionSheet(platform::ActionSheet* sheet) override;
    void actionSheetCancel(platform::ActionSheet* sheet) override;
    void actionSheetWillDismissWithButtonIndex(platform::ActionSheet* sheet, int buttonIndex) override;
    // Opens the button's URL unless the delegate declines, then passes the callback on.
    void actionSheetDidDismissWithButtonIndex(platform::ActionSheet* sheet, int buttonIndex) override;

private:
    std::vector<std::string> URLs_;
    platform::Ref<platform::Object> userInfo_;
    platform::Ref<platform::Timer> dismissHold_; // holds this controller until the dismissal is told
    platform::Weak<TTActionSheetControllerDelegate> delegate_;
};
