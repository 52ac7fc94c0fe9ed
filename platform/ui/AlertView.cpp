/*
 * Builds a modal alert centred on the screen: a glassy panel, title and message labels, and
 * buttons, shown in a screen-sized window of its own. initWithTitle adds the cancel button first,
 * then the others, through addButtonWithTitle, which wires each button to buttonPressed.
 * placeSubviews measures the labels against the height the screen leaves after the button rows. It
 * lays out exactly two buttons side by side and stacks any other number, then centres the alert.
 * show and dismissWithClickedButtonIndex add and remove a strong reference in the file-wide
 * visible list and swap the key window. An animated dismissal holds the alert only weakly until
 * its did-dismiss call.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"

namespace platform {

AlertView::AlertView() = default;
AlertView::~AlertView() = default;

namespace {

constexpr float kMargin = 12;       // left and right of the labels and buttons
constexpr float kTop = 13;          // above the title
constexpr float kButtonHeight = 35; // with a gap of kButtonGap above each row
constexpr float kButtonGap = 8;
constexpr float kBottom = 10;
constexpr float kPanelInset = 3; // room for the panel's shadow
constexpr float kPanelRadius = 9;

// Emptied by resetVisibleAlerts, which tests call.
std::vector<Ref<AlertView>>& visible() {
    // Holds a strong Ref to each shown alert, in the order show ran.
    static std::vector<Ref<AlertView>> alerts;
    return alerts;
}

// The dark glassy panel behind the alert, drawn for whatever size the view has (subclasses of the alert
// resize it).
class AlertPanelView : public ImageView {
public:
    bool drawsContent() const override { return true; }
    // The panel is inset by kPanelInset so the shadow rings drawn around it stay inside the
    // bounds.
    void drawRect(Rect) override {
        GraphicsContext* gc = GraphicsContext::current();
        if (!gc) return;
        Rect b = bounds();
        Rect panel = rectInset(b, kPanelInset, kPanelInset);
        // A soft shadow in the margin.
        for (int i = 3; i >= 1; --i) {
            gc->beginPath();
            gc->addRoundedRect(rectInset(panel, -float(i), -float(i) + 1), kPanelRadius + i);
            gc->setFillColor(0, 0, 0, 0.12f);
            gc->fillPath();
        }
        gc->saveGState();
        gc->beginPath();
        gc->addRoundedRect(panel, kPanelRadius);
        gc->clip();
        gc->drawLinearGradient({Color::colorWithRed(0.17f, 0.25f, 0.44f, 0.95f),
                                Color::colorWithRed(0.05f, 0.09f, 0.23f, 0.95f)},
                               {}, Point{0, panel.origin.y}, Point{0, rectMaxY(panel)});
        // The gloss: a wide ellipse over the top of the panel.
        float glossHeight = std::min(38.0f, panel.size.height / 2);
        gc->beginPath();
        gc->addEllipseInRect(
            Rect{{panel.origin.x - panel.size.width * 0.5f, panel.origin.y - glossHeight * 3},
                 {panel.size.width * 2, glossHeight * 4}});
        gc->clip();
        gc->drawLinearGradient({Color::colorWithWhite(1, 0.30f), Color::colorWithWhite(1, 0.06f)}, {},
                               Point{0, panel.origin.y}, Point{0, panel.origin.y + glossHeight});
        gc->restoreGState();
        gc->beginPath();
        // The light 2-point border is inset by one point so it sits inside the panel's edge.
        gc->addRoundedRect(rectInset(panel, 1, 1), kPanelRadius - 1);
        gc->setLineWidth(2);
        gc->setStrokeColor(0.92f, 0.94f, 1, 0.9f);
        gc->strokePath();
    }
};

// A glassy button on the panel; the cancel button is darker, a pressed one brighter.
class AlertButton : public Button {
public:
    // Set by placeSubviews for the button at cancelButtonIndex_; it only changes the fill.
    bool cancel = false;
    void drawRect(Rect) override {
        GraphicsContext* gc = GraphicsContext::current();
        if (!gc) return;
        Rect r = rectInset(bounds(), 0.5f, 0.5f);
        float radius = 6;
        std::vector<Ref<Color>> fill;
        if (isHighlighted())
            fill = {Color::colorWithRed(0.48f, 0.62f, 0.96f, 0.95f),
                    Color::colorWithRed(0.16f, 0.32f, 0.78f, 0.95f)};
        else if (cancel)
            fill = {Color::colorWithRed(0.36f, 0.40f, 0.50f, 0.8f),
                    Color::colorWithRed(0.13f, 0.16f, 0.26f, 0.8f)};
        else
            fill = {Color::colorWithRed(0.52f, 0.58f, 0.72f, 0.65f),
                    Color::colorWithRed(0.22f, 0.29f, 0.46f, 0.65f)};
        gc->saveGState();
        gc->beginPath();
        gc->addRoundedRect(r, radius);
        gc->clip();
        gc->drawLinearGradient(fill, {}, Point{0, r.origin.y}, Point{0, rectMaxY(r)});
        // A pressed button gets a brighter wash over its top half.
        gc->setFillColor(1, 1, 1, isHighlighted() ? 0.22f : 0.16f);
        gc->fillRect(Rect{r.origin, {r.size.width, r.size.height / 2}});
        gc->restoreGState();
        gc->beginPath();
        gc->addRoundedRect(r, radius);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.02f, 0.04f, 0.12f, 0.9f);
        gc->strokePath();
    }
};

// Shared setup for the title and message: white, centred, wrapping, with a dark shadow one point
// up and a clear background.
Ref<Label> makeLabel(const Ref<Font>& font) {
    Ref<Label> label = makeView<Label>(RectZero);
    label->setFont(font.get());
    label->setTextColor(Color::whiteColor().get());
    label->setShadowColor(Color::colorWithWhite(0, 0.5f).get());
    label->setShadowOffset(Size{0, -1});
    label->setTextAlignment(TextAlignmentCenter);
    label->setLineBreakMode(LineBreakModeWordWrap);
    label->setNumberOfLines(0);
    label->setBackgroundColor(nullptr);
    label->setOpaque(false);
    return label;
}

} // namespace

std::vector<AlertView*> AlertView::visibleAlerts() {
    std::vector<AlertView*> alerts;
    for (auto& alert : visible())
        alerts.push_back(alert.get());
    return alerts;
}

void AlertView::resetVisibleAlerts() {
    for (auto& alert : std::vector<Ref<AlertView>>(visible())) {
        // The delegate is cleared before dismissing, so the index 0 passed along reaches no
        // delegate.
        alert->delegate_ = nullptr;
        alert->dismissWithClickedButtonIndex(0, false);
    }
    visible().clear();
}

bool AlertView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setOpaque(false);
    // Subviews are added panel first, so the labels and buttons are drawn over it. Frames stay
    // zero until placeSubviews.
    background_ = makeView<AlertPanelView>(RectZero);
    titleLabel_ = makeLabel(Font::boldSystemFontOfSize(17));
    messageLabel_ = makeLabel(Font::systemFontOfSize(15));
    // Tail truncation makes a message cut short by placeSubviews end with an ellipsis.
    messageLabel_->setLineBreakMode(LineBreakModeTailTruncation);
    addSubview(background_.get());
    addSubview(titleLabel_.get());
    addSubview(messageLabel_.get());
    return true;
}

bool AlertView::initWithTitle(const std::string& title, const std::string& message,
                              AlertViewDelegate* delegate, const std::string& cancelButtonTitle,
                              const std::vector<std::string>& otherButtonTitles) {
    // Starts kWidth wide and zero high; placeSubviews fixes the height and position.
    if (!initWithFrame(Rect{PointZero, {kWidth, 0}})) return false;
    setTitle(title);
    setMessage(message);
    delegate_ = delegate;
    // Here the cancel button comes first. Example: cancel "OK" and others {"Retry"} give OK 0 and
    // Retry 1.
    if (!cancelButtonTitle.empty()) cancelButtonIndex_ = addButtonWithTitle(cancelButtonTitle);
    for (const std::string& other : otherButtonTitles)
        addButtonWithTitle(other);
    return true;
}

const std::string& AlertView::title() const {
    return titleLabel_->text();
}

void AlertView::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    if (visible_) placeSubviews();
}

const std::string& AlertView::message() const {
    return messageLabel_->text();
}

void AlertView::setMessage(const std::string& message) {
    messageLabel_->setText(message);
    if (visible_) placeSubviews();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    Ref<AlertButton> button = make<AlertButton>();
    button->initWithFrame(RectZero);
    button->setTitle(title, ControlStateNormal);
    // Every button gets the same bold white title with a dark shadow one point up; cancel differs
    // only in its fill.
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(17).get());
    button->setTitleColor(Color::whiteColor().get(), ControlStateNormal);
    button->setTitleShadowColor(Color::colorWithWhite(0, 0.5f).get(), ControlStateNormal);
    button->titleLabel()->setShadowOffset(Size{0, -1});
    button->addTarget(this, SEL(AlertView, buttonPressed), ControlEventTouchUpInside);
    addSubview(button.get());
    buttons_.push_back(button);
    if (visible_) placeSubviews();
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    Button* button = buttonAtIndex(index);
    return button ? button->titleForState(ControlStateNormal) : std::string();
}

Button* AlertView::buttonAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[size_t(index)].get() : nullptr;
}

void AlertView::setCancelButtonIndex(int index) {
    // No restyling here: placeSubviews sets each button's cancel flag, at once while shown or at
    // the next show.
    cancelButtonIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_) placeSubviews();
}

int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_) return i;
    return -1;
}

void AlertView::placeSubviews() {
    float width = kWidth - 2 * kMargin;
    float y = kTop;
    Rect screen = Screen::mainScreen()->bounds();
    // The alert stays on the screen: a message too long for it is cut, with an ellipsis, to what fits.
    int rows = numberOfButtons() == 2 ? 1 : numberOfButtons();
    float room = screen.size.height - 2 * kPanelInset - kTop - kBottom - rows * (kButtonHeight + kButtonGap);
    for (Label* label : {titleLabel_.get(), messageLabel_.get()}) {
        // Each label may use only what is left of room after the labels above it, so the message
        // gets what the title leaves. A label that is not empty is followed by 3 points of
        // spacing.
        float limit = std::max(0.0f, room - (y - kTop));
        Size size = label->text().empty() ? SizeZero : label->sizeThatFits(Size{width, limit});
        size.height = std::min(std::ceil(size.height), limit);
        label->setFrame(Rect{{kMargin, y}, {width, size.height}});
        if (size.height > 0) y += size.height + 3;
    }
    // Two buttons share a row, the cancel button on the left; otherwise one button per row, cancel last.
    std::vector<int> order;
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_) order.push_back(i);
    if (cancelButtonIndex_ >= 0) {
        if (numberOfButtons() == 2)
            order.insert(order.begin(), cancelButtonIndex_);
        else
            order.push_back(cancelButtonIndex_);
    }
    // The 3-point label spacing becomes a full kButtonGap above the first button row.
    y += kButtonGap - 3;
    if (numberOfButtons() == 2) {
        // Each half takes half of the width left after one gap between them; order[0] goes on the
        // left.
        float w = (width - kButtonGap) / 2;
        for (int k = 0; k < 2; ++k)
            buttons_[size_t(order[size_t(k)])]->setFrame(
                Rect{{kMargin + k * (w + kButtonGap), y}, {w, kButtonHeight}});
        y += kButtonHeight + kButtonGap;
    } else {
        for (int index : order) {
            buttons_[size_t(index)]->setFrame(Rect{{kMargin, y}, {width, kButtonHeight}});
            y += kButtonHeight + kButtonGap;
        }
    }
    // The cancel flags are refreshed on every layout, so a change of cancelButtonIndex_ shows up
    // here.
    for (int i = 0; i < numberOfButtons(); ++i)
        static_cast<AlertButton*>(buttons_[size_t(i)].get())->cancel = i == cancelButtonIndex_;
    // With nothing in it, the alert is still kTop + kBottom + 40 = 63 high.
    float height = std::max(y - kButtonGap + kBottom, kTop + kBottom + 40);
    // Centred on the main screen and rounded down to whole points.
    setFrame(
        Rect{{std::floor((screen.size.width - kWidth) / 2), std::floor((screen.size.height - height) / 2)},
             {kWidth, height}});
    background_->setFrame(bounds());
    setNeedsLayout();
}

void AlertView::show() {
    if (visible_) return;
    // The delegate callback may drop the caller's last reference, so a local Ref holds the alert
    // until this method returns.
    Ref<AlertView> keep(this);
    if (Ref<AlertViewDelegate> delegate = delegate_.lock()) delegate->willPresentAlertView(this);
    // willPresentAlertView may itself have called show, so the check is repeated.
    if (visible_) return; // the delegate showed it already
    // Layout runs before the window is made, so the alert has its final frame when it appears.
    placeSubviews();
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    window->setWindowLevel(kWindowLevel);
    window->setBackgroundColor(Color::colorWithWhite(0, 0.4f).get());
    window->setOpaque(false);
    window->addSubview(this);
    // The previous key window is read before makeKeyAndVisible and kept weakly, so dismissal can
    // hand key status back.
    previousKeyWindow_ = Application::sharedApplication()->keyWindow();
    window->makeKeyAndVisible();
    window_ = window;
    visible_ = true;
    visible().push_back(keep);
    // Each show gets its own number, so a late completion from an earlier show sends no
    // didPresentAlertView.
    unsigned show = ++shows_;
    Weak<AlertView> self(this);
    // The pop-in: the final look at once, the news when it is over.
    animateWithDuration(
        kPresentDuration, [] {},
        [self, show](bool) {
            Ref<AlertView> alert = self.lock();
            if (!alert || !alert->visible_ || alert->shows_ != show) return;
            if (Ref<AlertViewDelegate> delegate = alert->delegate_.lock())
                delegate->didPresentAlertView(alert.get());
        });
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    if (!visible_) return;
    Ref<AlertView> keep(this);
    // visible_ is cleared before the will-dismiss call, so a dismiss or cancel from inside it
    // returns early.
    visible_ = false;
    if (Ref<AlertViewDelegate> delegate = delegate_.lock())
        delegate->alertViewWillDismissWithButtonIndex(this, buttonIndex);
    removeFromSuperview();
    if (Ref<View> window = window_) {
        window->setHidden(true);
        auto* w = static_cast<Window*>(window.get());
        // Key status goes back only if this window still holds it and the previous key window
        // still exists.
        if (w->isKeyWindow()) {
            if (Ref<View> previous = previousKeyWindow_.lock())
                static_cast<Window*>(previous.get())->makeKeyWindow();
        }
    }
    window_ = nullptr;
    auto& list = visible();
    // Erasing by identity may drop the list's Ref, which is why keep is taken above.
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<AlertView>& a) { return a.get() == this; }),
        list.end());
    // Without animation the did-dismiss call arrives before return, while keep still holds the
    // alert.
    if (!animated) {
        if (Ref<AlertViewDelegate> delegate = delegate_.lock())
            delegate->alertViewDidDismissWithButtonIndex(this, buttonIndex);
        return;
    }
    // Not kept for the news: an alert nobody holds goes at once, untold.
    Weak<AlertView> self(this);
    animateWithDuration(
        kDismissDuration, [] {},
        [self, buttonIndex](bool) {
            Ref<AlertView> alert = self.lock();
            if (!alert) return;
            if (Ref<AlertViewDelegate> delegate = alert->delegate_.lock())
                delegate->alertViewDidDismissWithButtonIndex(alert.get(), buttonIndex);
        });
}

void AlertView::cancel() {
    if (!visible_) return;
    Ref<AlertView> keep(this);
    if (Ref<AlertViewDelegate> delegate = delegate_.lock()) delegate->alertViewCancel(this);
    // Not animated, so alertViewDidDismissWithButtonIndex follows within this call. The index is
    // -1 when there is no cancel button.
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

void AlertView::pressButtonAtIndex(int index) {
    Button* button = buttonAtIndex(index);
    PLATFORM_ASSERT(button, "pressButtonAtIndex: index %d is outside 0...%d", index, numberOfButtons() - 1);
    // Goes through the button's target list, so it runs the same buttonPressed path as a tap.
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
}

void AlertView::buttonPressed(Object* sender) {
    Ref<AlertView> keep(this);
    int index = -1;
    // The sender's index is found by pointer identity. Unknown senders, or presses while hidden,
    // are ignored.
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttons_[size_t(i)].get() == sender) index = i;
    if (index < 0 || !visible_) return;
    // alertView comes before the will- and did-dismiss calls; the dismissal is animated.
    if (Ref<AlertViewDelegate> delegate = delegate_.lock()) delegate->alertView(this, index);
    dismissWithClickedButtonIndex(index, true);
}

} // namespace platform
