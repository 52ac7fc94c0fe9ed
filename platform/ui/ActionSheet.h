// A sheet of choices that rises from the bottom of a view: an optional title over a column of buttons, the
// destructive one red and the cancel one set apart below the others. It is shown in a window of its own
// over everything else, which dims what is behind it and takes every touch while the sheet is up.
//
// Button indices follow the initialiser: the destructive button (when given) is 0, the other buttons come
// next and the cancel button (when given) last.
//
// Pressing a button (a tap, or `pressButtonAtIndex` from a test) tells the delegate
// `actionSheetClickedButtonAtIndex`, then dismisses the sheet with that index. A dismissal tells
// `actionSheetWillDismissWithButtonIndex` at once and `actionSheetDidDismissWithButtonIndex` after
// kDismissDuration (at once when not animated). `willPresentActionSheet` comes before the sheet shows,
// `didPresentActionSheet` from the run loop once it has risen (kPresentDuration). `cancel` is what the
// system does when the sheet must go: `actionSheetCancel`, then a dismissal with the cancel button's index.
// A shown sheet is kept alive by the list of visible sheets until it is dismissed.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class ActionSheet;
class Button;
class Label;

// Implementers derive from platform::Object too (the sheet holds its delegate weakly).
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void willPresentActionSheet(ActionSheet* sheet) { (void)sheet; }
    virtual void didPresentActionSheet(ActionSheet* sheet) { (void)sheet; }
    virtual void actionSheetCancel(ActionSheet* sheet) { (void)sheet; }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
};

class ActionSheet : public View {
public:
    static constexpr float kPresentDuration = 0.3; // seconds
    static constexpr float kDismissDuration = 0.3; // seconds
    // With the alerts: above the normal windows and the status bar.
    static constexpr float kWindowLevel = 1996;

    // The sheets on screen, oldest first.
    static std::vector<ActionSheet*> visibleSheets();
    // Dismisses every visible sheet without telling anyone (tests).
    static void resetVisibleSheets();

    // Out of line: the members' classes are only declared here.
    ActionSheet();
    ~ActionSheet() override;
    bool initWithFrame(Rect frame) override;
    // Empty titles mean none.
    bool initWithTitle(const std::string& title, ActionSheetDelegate* delegate,
                       const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                       const std::vector<std::string>& otherButtonTitles);

    ActionSheetDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    const std::string& title() const;
    void setTitle(const std::string& title);

    // Answers the new button's index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none; an index out of range sets none.
    int cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(int index);
    // The first button that is neither cancel nor destructive, else -1.
    int firstOtherButtonIndex() const;
    // The button's view, null for an index out of range.
    Button* buttonAtIndex(int index) const;
    Label* titleLabel() const { return titleLabel_.get(); }

    bool isVisible() const { return visible_; }
    // Shows the sheet along the bottom of `view` (of the screen when the view is in no window). Does nothing
    // while it is shown, or for a null view.
    void showInView(View* view);
    // Does nothing when the sheet is not shown.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // As a tap on the button would (an index out of range is an assertion).
    void pressButtonAtIndex(int index);
    // Does nothing when the sheet is not shown.
    void cancel();

    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void buttonPressed(Object* sender);
    void placeSubviews(Rect area);
    void styleButtons();

    Weak<ActionSheetDelegate> delegate_;
    Ref<Label> titleLabel_;
    std::vector<Ref<Button>> buttons_;
    int cancelButtonIndex_ = -1, destructiveButtonIndex_ = -1;
    bool visible_ = false;
    unsigned shows_ = 0; // counts shows, so a late rise of an earlier show tells nothing
    Ref<View> window_;   // the sheet's window while shown
    Weak<View> previousKeyWindow_;
};

} // namespace platform
