// The platform's alert view under the toolkit's controller model: each button may carry a URL, opened
// through the navigator when the alert is dismissed with that button, unless the delegate declines
// (TTAlertViewControllerDelegate::OpensURL). The controller's view is its alert (a TTAlertView); the
// controller is shown and dismissed as a popup.
//
// Lifetime: while the alert is on screen it holds its controller, and lets it go at the end of the event
// turn in which it leaves the screen; a controller whose alert is leaving with an animation keeps itself
// until the alert's dismissal has been told. A controller whose alert is dismissed detaches from the
// controller it was shown over. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "uitoolkit/ui/TTAlertViewControllerDelegate.h"
#include "uitoolkit/ui/TTPopupViewController.h"

// The alert a TTAlertViewController makes as its view.
class TTAlertView : public platform::AlertView {
public:
    // The controller that made the alert (not owned while the alert is off screen).
    platform::ViewController* popupViewController() const { return popupViewController_.get(); }
    void setPopupViewController(platform::ViewController* controller);
    // Holds the controller while in a superview; on leaving, lets it go at the end of the turn and
    // forgets it.
    void didMoveToSuperview() override;

private:
    platform::Weak<platform::ViewController> popupViewController_;
    platform::Ref<platform::ViewController> held_;
};

class TTAlertViewController : public TTPopupViewController, public platform::AlertViewDelegate {
public:
    TTAlertViewController();
    // Clears its alert's delegate.
    ~TTAlertViewController() override;
    // No title, message or delegate.
    bool init();
    bool initWithTitle(const std::string& title, const std::string& message);
    // Sets the title and the message on the alert (which makes it) when not empty. Answers true.
    bool initWithTitle(const std::string& title, const std::string& message,
                       TTAlertViewControllerDelegate* delegate);
    // Starts an empty URL list.
    bool initWithNibName(std::string nibName, platform::Bundle* bundle);

    // The controller's view, made on first use.
    TTAlertView* alertView();

    // Each adds a button (an empty URL: none) and answers its index.
    int addButtonWithTitle(const std::string& title, const std::string& url);
    int addCancelButtonWithTitle(const std::string& title, const std::string& url);
    // Empty for a button without URL and for an index outside the buttons.
    std::string buttonURLAtIndex(int index) const;

    platform::Object* userInfo() const { return userInfo_.get(); }
    void setUserInfo(platform::Object* userInfo) { userInfo_.reset(userInfo); }
    TTAlertViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTAlertViewControllerDelegate* delegate) { delegate_ = delegate; }

    // Appear calls around showing the alert; the view is not used.
    void showInView(platform::View* view, bool animated) override;
    // Disappear calls around dismissing the alert with its cancel button's index (-1 without one).
    void dismissPopupViewControllerAnimated(bool animated) override;
    // Nothing is saved.
    bool persistView(platform::Value& state) override;
    void loadView() override;

    // ---- the alert's callbacks, passed on
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
    void willPresentAlertView(platform::AlertView* alertView) override;
    void didPresentAlertView(platform::AlertView* alertView) override;
    void alertViewCancel(platform::AlertView* alertView) override;
    void alertViewWillDismissWithButtonIndex(platform::AlertView* alertView, int buttonIndex) override;
    // Opens the button's URL unless the delegate declines, then passes the callback on.
    void alertViewDidDismissWithButtonIndex(platform::AlertView* alertView, int buttonIndex) override;

private:
    std::vector<std::string> URLs_;
    platform::Ref<platform::Object> userInfo_;
    platform::Ref<platform::Timer> dismissHold_; // holds this controller until the dismissal is told
    platform::Weak<TTAlertViewControllerDelegate> delegate_;
};
