// A one-line bar with a growing text editor and a Post button, at the bottom of a host view as in a chat
// screen: hidden just below the host's bottom edge, it slides up above the keyboard while its editor is
// being edited (the host controller's right bar button becomes Cancel meanwhile) and back down after.
// Post is enabled only while there is text. An accepted post clears the text and ends editing; a refused
// one keeps the text and Post enabled.
//
// The controller keeps itself alive while its editor is being edited. The Cancel item replaces the right
// bar button of the controller whose view holds the bar. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTPopupViewController.h"
#include "uitoolkit/ui/TTTextBarDelegate.h"
#include "uitoolkit/ui/TTTextEditor.h"
#include "uitoolkit/ui/TTView.h"

class TTTextBarController : public TTPopupViewController,
                            public TTTextEditorDelegate,
                            public platform::AlertViewDelegate {
public:
    static constexpr double kAnimationDuration = 0.3; // seconds

    TTTextBarController();
    ~TTTextBarController() override;
    bool init();
    // From the query: "delegate", "text" (the default text). The URL is not used. Answers true.
    bool initWithNavigatorURL(std::string url, const platform::Value::Dictionary& query);

    TTTextBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTTextBarDelegate* delegate) { delegate_ = delegate; }
    // Retained, shown below the bar; set it before the view loads.
    platform::View* footerBar() const { return footerBar_.get(); }
    void setFooterBar(platform::View* footer) { footerBar_.reset(footer); }
    platform::Object* result() const { return result_.get(); }
    const std::optional<std::string>& defaultText() const { return defaultText_; }
    // Each made on first use.
    TTTextEditor* textEditor();
    TTButton* postButton();
    TTView* textBar() const { return textBar_.get(); }

    // ---- actions (the sender is ignored)
    void post(platform::Object* sender = nullptr);
    void cancel(platform::Object* sender = nullptr);
    void dismissWithCancel();
    void dismissWithResult(platform::Object* result, bool animated);
    void failWithError(platform::Error* error);
    void showInView(platform::View* view, bool animated) override;
    // Animated: ends editing (the bar slides out). Not animated: removes the bar and lets the super
    // controller appear again.
    void dismissPopupViewControllerAnimated(bool animated) override;

    // ---- hooks for subclasses
    virtual bool willPostText(const std::string& text);
    virtual std::optional<std::string> titleForActivity();
    virtual std::optional<std::string> titleForError(platform::Error* error);
    virtual void showActivity(const std::optional<std::string>& title);
    virtual void showAnimationDidStop() {}

    // ---- the editor's delegate
    void textEditorDidBeginEditing(TTTextEditor* editor) override;
    void textEditorDidEndEditing(TTTextEditor* editor) override;
    void textEditorDidChange(TTTextEditor* editor) override;
    bool textEditorShouldResizeBy(TTTextEditor* editor, float height) override;
    // The cancel confirmation: "Yes" (index 0) cancels.
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

    // ---- saving
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    void loadView() override;
    void viewDidUnload() override;

private:
    platform::Ref<platform::Object> result_;
    std::optional<std::string> defaultText_;
    platform::Ref<TTView> textBar_;
    platform::Ref<TTTextEditor> textEditor_;
    platform::Ref<TTButton> postButton_;
    platform::Ref<platform::View> footerBar_;
    float originTop_ = 0;
    platform::Ref<platform::BarButtonItem> previousRightBarButtonItem_;
    platform::Weak<platform::ViewController> cancelOwner_; // whose right button Cancel replaced
    platform::Weak<TTTextBarDelegate> delegate_;
    platform::Ref<TTTextBarController> editing_; // itself, while its editor is being edited
};
