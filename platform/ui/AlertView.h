// A modal alert: a title, a message and a row (two buttons) or a column of buttons on a dark rounded
// panel, shown centred in an alert window of its own over everything else, which dims what is behind it
// and takes every touch while it is up.
//
// Subviews, in order (code that extends the alert relies on it): the panel's image view, the title label,
// the message label, then the buttons in index order. The cancel button is index 0 when the initialiser is
// given one. Sizes and places are set by `show`; a subclass may move them further in layoutSubviews.
//
// Pressing a button (a tap, or `pressButtonAtIndex` from a test) tells the delegate
// `alertView(alert, index)`, then dismisses the alert with that index. A dismissal (also one asked for
// with `dismissWithClickedButtonIndex`) tells `alertViewWillDismissWithButtonIndex` at once and
// `alertViewDidDismissWithButtonIndex` after kDismissDuration (at once when not animated), when someone
// still holds the alert then. `willPresentAlertView` comes before the alert shows, `didPresentAlertView` from
// the run loop once it has popped in (kPresentDuration), once per show. `cancel` is what the system does when
// the alert must go: `alertViewCancel`, then a dismissal with the cancel button's index. A shown alert is
// kept alive by the list of visible alerts until it is dismissed.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class AlertView;
class Button;
class ImageView;
class Label;

// Implementers derive from platform::Object too (the alert holds its delegate weakly).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was pressed (index as given by the alert's button order).
    virtual void alertView(AlertView* alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void willPresentAlertView(AlertView* alertView) { (void)alertView; }
    virtual void didPresentAlertView(AlertView* alertView) { (void)alertView; }
    virtual void alertViewCancel(AlertView* alertView) { (void)alertView; }
    virtual void alertViewWillDismissWithButtonIndex(AlertView* alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
};

class AlertView : public View {
public:
    static constexpr float kWidth = 284;
    static constexpr float kPresentDuration = 0.2; // seconds
    static constexpr float kDismissDuration = 0.2; // seconds
    // Above the normal windows and the status bar.
    static constexpr float kWindowLevel = 1996;

    // The alerts on screen, oldest first.
    static std::vector<AlertView*> visibleAlerts();
    // Dismisses every visible alert without telling anyone (tests).
    static void resetVisibleAlerts();

    // Out of line: the members' classes are only declared here.
    AlertView();
    ~AlertView() override;
    bool initWithFrame(Rect frame) override;
    // Empty titles mean none; the other buttons follow the cancel button.
    bool initWithTitle(const std::string& title, const std::string& message, AlertViewDelegate* delegate,
                       const std::string& cancelButtonTitle,
                       const std::vector<std::string>& otherButtonTitles);

    AlertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
    const std::string& title() const;
    void setTitle(const std::string& title);
    const std::string& message() const;
    void setMessage(const std::string& message);

    // Answers the new button's index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(int index);
    int firstOtherButtonIndex() const;
    // The button's view, null for an index out of range.
    Button* buttonAtIndex(int index) const;
    Label* titleLabel() const { return titleLabel_.get(); }
    Label* messageLabel() const { return messageLabel_.get(); }

    bool isVisible() const { return visible_; }
    // Shows the alert (does nothing while it is shown).
    virtual void show();
    // Hides the alert (the delegate hears the dismissal, not a press). Does nothing when it is not shown.
    virtual void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // As a tap on the button would (an index out of range is an assertion).
    void pressButtonAtIndex(int index);
    // Does nothing when the alert is not shown.
    void cancel();

private:
    void buttonPressed(Object* sender);
    void placeSubviews();
    void styleButton(Button* button, bool cancel);

    Weak<AlertViewDelegate> delegate_;
    Ref<ImageView> background_;
    Ref<Label> titleLabel_, messageLabel_;
    std::vector<Ref<Button>> buttons_;
    int cancelButtonIndex_ = -1;
    bool visible_ = false;
    unsigned shows_ = 0; // counts shows, so a late pop-in of an earlier show tells nothing
    Ref<View> window_;   // the alert window while shown
    Weak<View> previousKeyWindow_;
};

} // namespace platform
