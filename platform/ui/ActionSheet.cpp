/*
 * Builds an action sheet and runs it in a dimmed, screen-sized window of its own. initWithTitle
 * adds buttons through addButtonWithTitle, and each button is wired to buttonPressed. styleButtons
 * picks each button's SheetButton kind from the cancel and destructive indices. placeSubviews
 * stacks the title and buttons from the top down, then sizes the sheet so it sits on the bottom
 * edge of the given area. showInView creates the window, remembers the previous key window and
 * puts a strong reference in the file-wide visible list; dismissWithClickedButtonIndex undoes each
 * of these steps. Delegate calls lock a weak reference at each call, and methods that call out
 * first take a local Ref so the sheet outlives the callback.
 */
#include "platform/ui/ActionSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {

ActionSheet::ActionSheet() = default;
ActionSheet::~ActionSheet() = default;

namespace {

constexpr float kSide = 20;         // left and right of the title and buttons
constexpr float kTop = 14;          // above the first row
constexpr float kButtonHeight = 44; // each button; kGap between them
constexpr float kGap = 8;
constexpr float kCancelGap = 14; // sets the cancel button apart
// Margin under the last button; placeSubviews removes the trailing kGap before adding it.
constexpr float kBottom = 16;

// A function-local static, created on first use. It holds a strong Ref to each shown sheet, in the
// order showInView ran, so a sheet nobody else holds stays alive while on screen.
std::vector<Ref<ActionSheet>>& visible() {
    static std::vector<Ref<ActionSheet>> sheets;
    return sheets;
}

// A rounded, shaded button: pale for the choices, red for the destructive one, dark for cancel.
class SheetButton : public Button {
public:
    // Assigning kind directly changes only the fill drawn; setKind also updates the title colours
    // to match.
    enum Kind { Choice, Destructive, Cancel } kind = Choice;

    // Choice gets near-black text with a light shadow one point below, for the pale fill;
    // Destructive and Cancel get white text with a dark shadow one point above, for the red and
    // dark fills.
    void setKind(Kind k) {
        kind = k;
        setTitleColor((k == Choice ? Color::colorWithWhite(0.1f, 1) : Color::whiteColor()).get(),
                      ControlStateNormal);
        setTitleShadowColor(Color::colorWithWhite(k == Choice ? 1 : 0, 0.5f).get(), ControlStateNormal);
        titleLabel()->setShadowOffset(Size{0, k == Choice ? 1.0f : -1.0f});
        setNeedsDisplay();
    }

    void drawRect(Rect) override {
        GraphicsContext* gc = GraphicsContext::current();
        if (!gc) return;
        // The half-point inset, together with the 1-point line width used below, keeps the outline
        // inside the bounds.
        Rect r = rectInset(bounds(), 0.5f, 0.5f);
        float radius = 8;
        std::vector<Ref<Color>> fill;
        // The highlight is checked first, so a pressed destructive or cancel button shows the blue
        // fill instead of its own.
        if (isHighlighted())
            fill = {Color::colorWithRed(0.42f, 0.58f, 0.96f, 1), Color::colorWithRed(0.10f, 0.30f, 0.80f, 1)};
        else if (kind == Destructive)
            fill = {Color::colorWithRed(0.93f, 0.35f, 0.33f, 1), Color::colorWithRed(0.72f, 0.07f, 0.07f, 1)};
        else if (kind == Cancel)
            fill = {Color::colorWithRed(0.36f, 0.38f, 0.42f, 1), Color::colorWithRed(0.16f, 0.17f, 0.20f, 1)};
        else
            fill = {Color::colorWithWhite(0.99f, 1), Color::colorWithWhite(0.84f, 1)};
        // The clip applies only until restoreGState, so the outline drawn afterwards is not cut
        // down to the interior of the rounded rect.
        gc->saveGState();
        gc->beginPath();
        gc->addRoundedRect(r, radius);
        gc->clip();
        gc->drawLinearGradient(fill, {}, Point{0, r.origin.y}, Point{0, rectMaxY(r)});
        gc->setFillColor(1, 1, 1, 0.18f);
        // A translucent white wash over the top half gives the button its glossy band.
        gc->fillRect(Rect{r.origin, {r.size.width, r.size.height / 2}});
        gc->restoreGState();
        gc->beginPath();
        gc->addRoundedRect(r, radius);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.05f, 0.06f, 0.10f, 0.9f);
        gc->strokePath();
    }
};

} // namespace

// Copies out raw, non-owning pointers, oldest first; holding one does not keep a dismissed sheet
// alive.
std::vector<ActionSheet*> ActionSheet::visibleSheets() {
    std::vector<ActionSheet*> sheets;
    for (auto& sheet : visible())
        sheets.push_back(sheet.get());
    return sheets;
}

void ActionSheet::resetVisibleSheets() {
    // Loops over a copy because dismissWithClickedButtonIndex erases from visible(). Clearing
    // delegate_ first means no will/did-dismiss calls go out, and -1 is passed as the button
    // index.
    for (auto& sheet : std::vector<Ref<ActionSheet>>(visible())) {
        sheet->delegate_ = nullptr;
        sheet->dismissWithClickedButtonIndex(-1, false);
    }
    visible().clear();
}

// The title label is centred and wraps over as many lines as it needs (numberOfLines 0). It has no
// background, so the sheet's gradient shows through. Its frame stays RectZero until placeSubviews
// runs.
bool ActionSheet::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setOpaque(false);
    titleLabel_ = makeView<Label>(RectZero);
    titleLabel_->setFont(Font::systemFontOfSize(13).get());
    titleLabel_->setTextColor(Color::colorWithWhite(0.9f, 1).get());
    titleLabel_->setTextAlignment(TextAlignmentCenter);
    titleLabel_->setLineBreakMode(LineBreakModeWordWrap);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(nullptr);
    titleLabel_->setOpaque(false);
    addSubview(titleLabel_.get());
    return true;
}

// The order of the adds fixes the indices. For example, destructive "Delete", others
// {"Copy","Move"} and cancel "Cancel" give Delete 0, Copy 1, Move 2 and Cancel 3. styleButtons
// runs last because addButtonWithTitle gives every button the Choice look.
bool ActionSheet::initWithTitle(const std::string& title, ActionSheetDelegate* delegate,
                                const std::string& cancelButtonTitle,
                                const std::string& destructiveButtonTitle,
                                const std::vector<std::string>& otherButtonTitles) {
    if (!initWithFrame(RectZero)) return false;
    setTitle(title);
    delegate_ = delegate;
    if (!destructiveButtonTitle.empty()) destructiveButtonIndex_ = addButtonWithTitle(destructiveButtonTitle);
    for (const std::string& other : otherButtonTitles)
        addButtonWithTitle(other);
    if (!cancelButtonTitle.empty()) cancelButtonIndex_ = addButtonWithTitle(cancelButtonTitle);
    styleButtons();
    return true;
}

const std::string& ActionSheet::title() const {
    return titleLabel_->text();
}

// Layout is redone only while shown. It passes the sheet's current frame as the area, so the width
// and bottom edge stay the same and the sheet grows or shrinks upward.
void ActionSheet::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    if (visible_) placeSubviews(frame());
}

// The new button starts with the Choice look and sends touch-up-inside to buttonPressed. Its index
// is its position in buttons_. Other buttons are not restyled here.
int ActionSheet::addButtonWithTitle(const std::string& title) {
    Ref<SheetButton> button = make<SheetButton>();
    button->initWithFrame(RectZero);
    button->setTitle(title, ControlStateNormal);
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(19).get());
    button->setKind(SheetButton::Choice);
    button->addTarget(this, SEL(ActionSheet, buttonPressed), ControlEventTouchUpInside);
    addSubview(button.get());
    buttons_.push_back(button);
    if (visible_) placeSubviews(frame());
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    Button* button = buttonAtIndex(index);
    return button ? button->titleForState(ControlStateNormal) : std::string();
}

Button* ActionSheet::buttonAtIndex(int index) const {
    // Both ends are checked before the size_t cast, so negative indices such as -1 give null
    // rather than wrapping.
    return index >= 0 && index < numberOfButtons() ? buttons_[size_t(index)].get() : nullptr;
}

void ActionSheet::setCancelButtonIndex(int index) {
    // Any out-of-range index, -1 included, clears the cancel button. Restyling turns the old
    // cancel button back into a Choice. Relayout follows because the cancel button's row moves to
    // the bottom.
    cancelButtonIndex_ = buttonAtIndex(index) ? index : -1;
    styleButtons();
    if (visible_) placeSubviews(frame());
}

void ActionSheet::setDestructiveButtonIndex(int index) {
    // No relayout is needed: the destructive button keeps its row and only its colours change.
    destructiveButtonIndex_ = buttonAtIndex(index) ? index : -1;
    styleButtons();
}

// Example: with four buttons, destructive 0 and cancel 3, the answer is 1. If the sheet has only a
// destructive and a cancel button, the answer is -1.
int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
    return -1;
}

void ActionSheet::styleButtons() {
    // Cancel is tested before destructive, so an index set as both is drawn as Cancel.
    for (int i = 0; i < numberOfButtons(); ++i)
        static_cast<SheetButton*>(buttons_[size_t(i)].get())
            ->setKind(i == cancelButtonIndex_        ? SheetButton::Cancel
                      : i == destructiveButtonIndex_ ? SheetButton::Destructive
                                                     : SheetButton::Choice);
}

// `area`: the rectangle (in the sheet's window) along whose bottom the sheet lies.
void ActionSheet::placeSubviews(Rect area) {
    float width = area.size.width - 2 * kSide;
    float y = kTop;
    if (!titleLabel_->text().empty()) {
        // The height is measured against a tall limit of 1000 and rounded up to a whole point. An
        // empty title gets a zero frame and adds no gap.
        Size size = titleLabel_->sizeThatFits(Size{width, 1000});
        titleLabel_->setFrame(Rect{{kSide, y}, {width, std::ceil(size.height)}});
        y += std::ceil(size.height) + kGap;
    } else {
        titleLabel_->setFrame(RectZero);
    }
    // The cancel button goes last, whatever its index.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelButtonIndex_) continue;
        buttons_[size_t(i)]->setFrame(Rect{{kSide, y}, {width, kButtonHeight}});
        y += kButtonHeight + kGap;
    }
    if (Button* cancelButton = buttonAtIndex(cancelButtonIndex_)) {
        // The larger gap is added only when another button sits above the cancel button; a lone
        // cancel button follows the title spacing.
        if (numberOfButtons() > 1) y += kCancelGap - kGap;
        cancelButton->setFrame(Rect{{kSide, y}, {width, kButtonHeight}});
        y += kButtonHeight + kGap;
    }
    // Drops the gap left after the last row and adds the bottom margin. With no title and no
    // buttons this gives 14 - 8 + 16 = 22.
    float height = y - kGap + kBottom;
    // The sheet takes the area's full width and its bottom edge lies on the area's bottom edge.
    setFrame(Rect{{area.origin.x, rectMaxY(area) - height}, {area.size.width, height}});
    setNeedsLayout();
    setNeedsDisplay();
}

void ActionSheet::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    Rect b = bounds();
    // Paints a near-opaque dark gradient from top to bottom, then a 1-point translucent white line
    // along the top edge.
    gc->drawLinearGradient(
        {Color::colorWithRed(0.30f, 0.32f, 0.38f, 0.94f), Color::colorWithRed(0.10f, 0.11f, 0.14f, 0.94f)},
        {}, Point{0, 0}, Point{0, b.size.height});
    gc->setFillColor(1, 1, 1, 0.35f);
    gc->fillRect(Rect{PointZero, {b.size.width, 1}});
}

void ActionSheet::showInView(View* view) {
    if (visible_ || !view) return;
    // The delegate callback below may drop the caller's last reference, so a local Ref holds the
    // sheet until this method returns.
    Ref<ActionSheet> keep(this);
    Rect screen = Screen::mainScreen()->bounds();
    // When the view is in a window, the area is its bounds converted with a null destination;
    // otherwise it is the whole main screen. The area is computed before the delegate can move
    // things.
    Rect area = view->window() ? view->convertRectToView(view->bounds(), nullptr) : screen;
    if (Ref<ActionSheetDelegate> delegate = delegate_.lock()) delegate->willPresentActionSheet(this);
    // The check is repeated because willPresentActionSheet may have called showInView on this
    // sheet itself.
    if (visible_) return; // the delegate showed it already
    // The window is as large as the screen and tinted with 40% black; the sheet becomes its only
    // subview.
    Ref<Window> window = makeView<Window>(screen);
    window->setWindowLevel(kWindowLevel);
    window->setBackgroundColor(Color::colorWithWhite(0, 0.4f).get());
    window->setOpaque(false);
    placeSubviews(area);
    window->addSubview(this);
    // The previous key window is read before makeKeyAndVisible and kept weakly, so dismissal can
    // hand key status back if that window still exists.
    previousKeyWindow_ = Application::sharedApplication()->keyWindow();
    window->makeKeyAndVisible();
    window_ = window;
    visible_ = true;
    visible().push_back(keep);
    // Each show gets its own number. If the sheet is dismissed and shown again within
    // kPresentDuration, the first completion sees a different shows_ and stays silent. The weak
    // capture does not keep the sheet alive.
    unsigned show = ++shows_;
    Weak<ActionSheet> self(this);
    // The rise: the final place at once, the news when it is over.
    animateWithDuration(
        kPresentDuration, [] {},
        [self, show](bool) {
            Ref<ActionSheet> sheet = self.lock();
            if (!sheet || !sheet->visible_ || sheet->shows_ != show) return;
            if (Ref<ActionSheetDelegate> delegate = sheet->delegate_.lock())
                delegate->didPresentActionSheet(sheet.get());
        });
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    if (!visible_) return;
    Ref<ActionSheet> keep(this);
    // visible_ is cleared before the delegate hears anything, so a dismiss or cancel called from
    // inside the callback returns early.
    visible_ = false;
    if (Ref<ActionSheetDelegate> delegate = delegate_.lock())
        delegate->actionSheetWillDismissWithButtonIndex(this, buttonIndex);
    // The will-dismiss callback above runs while the sheet is still in its window; removal and
    // hiding come after it.
    removeFromSuperview();
    if (Ref<View> window = window_) {
        window->setHidden(true);
        auto* w = static_cast<Window*>(window.get());
        // Key status goes back only if the sheet's window still holds it and the previous key
        // window is still alive.
        if (w->isKeyWindow()) {
            if (Ref<View> previous = previousKeyWindow_.lock())
                static_cast<Window*>(previous.get())->makeKeyWindow();
        }
    }
    window_ = nullptr;
    // Erasing by identity may drop the list's Ref, which is why keep is taken above.
    auto& list = visible();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<ActionSheet>& s) { return s.get() == this; }),
               list.end());
    Weak<ActionSheet> self(this);
    // Captures the sheet weakly and reports the same button index to
    // actionSheetDidDismissWithButtonIndex.
    auto told = [self, buttonIndex](bool) {
        Ref<ActionSheet> sheet = self.lock();
        if (!sheet) return;
        if (Ref<ActionSheetDelegate> delegate = sheet->delegate_.lock())
            delegate->actionSheetDidDismissWithButtonIndex(sheet.get(), buttonIndex);
    };
    if (animated) {
        // The sheet is kept until the news is out.
        Ref<ActionSheet> held(this);
        animateWithDuration(
            kDismissDuration, [] {}, [held, told](bool finished) { told(finished); });
    } else {
        // Without animation the did-dismiss call arrives before this method returns, while keep
        // still holds the sheet.
        told(true);
    }
}

void ActionSheet::pressButtonAtIndex(int index) {
    Button* button = buttonAtIndex(index);
    PLATFORM_ASSERT(button, "pressButtonAtIndex: index %d is outside 0...%d", index, numberOfButtons() - 1);
    // Goes through the button's target list, so it runs the same buttonPressed path as a real tap.
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
}

void ActionSheet::cancel() {
    if (!visible_) return;
    Ref<ActionSheet> keep(this);
    if (Ref<ActionSheetDelegate> delegate = delegate_.lock()) delegate->actionSheetCancel(this);
    // The dismissal is not animated, so actionSheetDidDismissWithButtonIndex follows within this
    // call. The index is -1 when there is no cancel button.
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

void ActionSheet::buttonPressed(Object* sender) {
    Ref<ActionSheet> keep(this);
    int index = -1;
    // The sender's index is found by pointer identity. Presses from unknown senders, or while the
    // sheet is not shown, are ignored.
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttons_[size_t(i)].get() == sender) index = i;
    if (index < 0 || !visible_) return;
    // The clicked callback comes before the will- and did-dismiss calls; the dismissal is
    // animated.
    if (Ref<ActionSheetDelegate> delegate = delegate_.lock())
        delegate->actionSheetClickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

} // namespace platform
