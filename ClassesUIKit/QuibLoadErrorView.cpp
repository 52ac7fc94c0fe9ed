/*
 * Builds the load-error page once in initWithFrame: a white view that resizes with its parent and
 * holds a bold headline label, a grey reason label and a rounded "Try Again" button. showError
 * fills the two labels and asks for layout. layoutSubviews then stacks the three vertically and
 * centres the block. reasonFor is static, so the reason text can be built without a view.
 * setTryAgainTarget wires the button, and headline and reason read the labels' text back.
 */
#include "ClassesUIKit/QuibLoadErrorView.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using platform::Color;
using platform::Ref;

namespace {
constexpr float kMargin = 16, kGap = 10, kButtonWidth = 120, kButtonHeight = 36;

// Both labels share this setup. Zero lines lets a label wrap over as many lines as its text needs,
// so sizeThatFits in layoutSubviews returns the full wrapped height rather than one line.
Ref<platform::Label> makeLabel(Ref<platform::Font> font, Color* colour) {
    Ref<platform::Label> label = platform::makeView<platform::Label>(platform::RectZero);
    label->setFont(font.get());
    label->setTextColor(colour);
    label->setBackgroundColor(Color::clearColor().get());
    label->setTextAlignment(platform::TextAlignmentCenter);
    label->setNumberOfLines(0);
    return label;
}
} // namespace

bool QuibLoadErrorView::initWithFrame(platform::Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setBackgroundColor(Color::whiteColor().get());
    setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);
    headline_ = makeLabel(platform::Font::boldSystemFontOfSize(17), Color::blackColor().get());
    reason_ = makeLabel(platform::Font::systemFontOfSize(14), Color::colorWithRed(0.3f, 0.3f, 0.3f, 1).get());
    tryAgain_ = platform::Button::buttonWithType(platform::ButtonType::RoundedRect);
    tryAgain_->setTitle(kTryAgainTitle, platform::ControlStateNormal);
    addSubview(headline_.get());
    addSubview(reason_.get());
    addSubview(tryAgain_.get());
    return true;
}

// Adds a period only when the description lacks one. "The request timed out" gives "The request
// timed out. Please check your connection and try again."; a null error or empty description gives
// just the fixed sentence, with no leading space.
std::string QuibLoadErrorView::reasonFor(platform::Error* error) {
    std::string reason = error ? error->localizedDescription() : std::string();
    if (!reason.empty() && reason.back() != '.') reason += '.';
    return (reason.empty() ? "" : reason + " ") + "Please check your connection and try again.";
}

void QuibLoadErrorView::showError(const std::string& headline, platform::Error* error) {
    headline_->setText(headline);
    reason_->setText(reasonFor(error));
    setNeedsLayout();
}

void QuibLoadErrorView::setTryAgainTarget(platform::Object* target,
                                          platform::Selector<platform::Object*> action) {
    tryAgain_->addTarget(target, action, platform::ControlEventTouchUpInside);
}

std::string QuibLoadErrorView::headline() const {
    return headline_->text();
}

std::string QuibLoadErrorView::reason() const {
    return reason_->text();
}

void QuibLoadErrorView::layoutSubviews() {
    const platform::Size size = bounds().size;
    // Clamped at zero so bounds narrower than two margins do not hand the labels a negative width.
    const float width = std::max(0.0f, size.width - kMargin * 2);
    const float headlineHeight = headline_->sizeThatFits({width, size.height}).height;
    const float reasonHeight = reason_->sizeThatFits({width, size.height}).height;
    // The block's height is the headline, one gap, the reason, a double gap and the button. With
    // 320x480 bounds, a headline of 21 and a reason of 34 give total 121 and a first y of
    // (480-121)/2 = 179.5. When the block is taller than the bounds, y stays at kMargin instead of
    // going negative.
    const float total = headlineHeight + kGap + reasonHeight + kGap * 2 + kButtonHeight;
    float y = std::max(kMargin, (size.height - total) / 2);
    headline_->setFrame(platform::makeRect(kMargin, y, width, headlineHeight));
    y += headlineHeight + kGap;
    reason_->setFrame(platform::makeRect(kMargin, y, width, reasonHeight));
    y += reasonHeight + kGap * 2;
    // The button is centred on the full width, not on the margin-inset width the labels use.
    tryAgain_->setFrame(platform::makeRect((size.width - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight));
}
