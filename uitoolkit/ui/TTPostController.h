// A full-screen sheet for writing one post: a black navigation bar with Cancel and Done over a styled
// text area ("postTextEditor"), grown out of the view or screen rectangle it was opened from and shrunk
// back there when it closes (from and to a point without either). Done asks willPostText (and the
// delegate); a refusal keeps the sheet open with an activity label until failWithError or a dismissal.
// Cancel asks for confirmation only when there is text worth keeping.
//
// While shown the sheet's view lies in the host view's window (the key window without one), the status
// bar turns black translucent and the keyboard is up; the controller keeps itself alive until it is
// dismissed. Our windows already lie in the interface's coordinates, so the view is not turned by
// transformForOrientation. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/foundation/RunLoop.h" // TTActivityLabel keeps a timer
#include "platform/net/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextView.h"
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTPopupViewController.h"
#include "uitoolkit/ui/TTPostControllerDelegate.h"
#include "uitoolkit/ui/TTView.h"

class TTPostController : public TTPopupViewController,
                         public platform::TextViewDelegate,
                         public platform::AlertViewDelegate {
public:
    static constexpr double kAnimationDuration = 0.3; // seconds

    TTPostController();
    ~TTPostController() override;
    bool init();
    // Cancel on the left, Done on the right. Answers true.
    bool initWithNibName(std::string nibName, platform::Bundle* bundle);
    // From the query: "delegate", "text" (the default text), "title", "__target__" (the origin view),
    // "originRect" (a rectangle string). The URL is not used. Answers true.
    bool initWithNavigatorURL(std::string url, const platform::Value::Dictionary& query);
    // Makes the class known by its name with "init" and "initWithNavigatorURL:query:".
    static void defineClass();

    TTPostControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTPostControllerDelegate* delegate) { delegate_ = delegate; }
    platform::View* originView() const { return originView_.get(); }
    // Retained; resets the origin rectangle.
    void setOriginView(platform::View* view);
    platform::Rect originRect() const { return originRect_; }
    void setOriginRect(platform::Rect rect) { originRect_ = rect; }
    platform::Object* result() const { return result_.get(); }
    void setResult(platform::Object* result) { result_.reset(result); }
    // Before showing, the text given; after, the text to compare on cancel (none when one was given).
    const std::optional<std::string>& defaultText() const { return defaultText_; }
    // Both load the view.
    platform::TextView* textView();
    platform::NavigationBar* navigatorBar();
    platform::View* innerView() const { return innerView_.get(); }
    TTView* screenView() const { return screenView_.get(); }
    // Null until first shown.
    TTActivityLabel* activityView() const { return activityView_.get(); }

    // ---- actions (the sender is ignored)
    void post(platform::Object* sender = nullptr);
    void cancel(platform::Object* sender = nullptr);
    void dismissWithCancel();
    void dismissWithResult(platform::Object* result, bool animated);
    void failWithError(platform::Error* error);
    // A title shows the activity label (Done off); none shows the text again.
    void showActivity(const std::optional<std::string>& title);

    void showInView(platform::View* view, bool animated) override;
    void dismissPopupViewControllerAnimated(bool animated) override;
    void layoutTextEditor();
    void showKeyboard();
    void hideKeyboard();
    void fadeOut();
    platform::AffineTransform transformForOrientation() const;
    // "" for none, else the text without white space at either end.
    static std::string stripWhitespace(const std::optional<std::string>& text);

    // ---- hooks for subclasses
    virtual bool willPostText(const std::string& text);
    virtual std::optional<std::string> titleForActivity();
    virtual std::optional<std::string> titleForError(platform::Error* error);

    // ---- saving
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    // ---- the platform's calls
    void loadView() override;
    platform::View* rotatingHeaderView() override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                   double duration) override;
    // The cancel confirmation: "Yes" (index 0) cancels.
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

private:
    void dismissAnimationDidStop();
    platform::Rect targetRect() const;

    platform::Ref<platform::Object> result_;
    std::optional<std::string> defaultText_;
    platform::Rect originRect_{};
    platform::Ref<platform::View> originView_;
    platform::Ref<platform::View> innerView_;
    platform::Ref<platform::NavigationBar> navigationBar_;
    platform::Ref<TTView> screenView_;
    platform::Ref<platform::TextView> textView_;
    platform::Ref<TTActivityLabel> activityView_;
    bool originalStatusBarHidden_ = false;
    platform::StatusBarStyle originalStatusBarStyle_ = platform::StatusBarStyle::Default;
    platform::Weak<TTPostControllerDelegate> delegate_;
    platform::Ref<TTPostController> shown_; // itself, from showInView until dismissed
};
