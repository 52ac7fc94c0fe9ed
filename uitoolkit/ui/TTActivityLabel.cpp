/*
 * Builds and lays out the activity label. initWithFrame reads the style number to choose
 * backgrounds, a bezel style from the global sheet, the indicator kind, fonts and colours, then
 * nests the indicator and label inside the bezel view; the first setProgress adds a bar there too.
 * setProgress clamps a target, then either sets the bar directly or starts a repeating main-loop
 * timer that raises the bar in fixed steps until it reaches the target. layoutSubviews measures
 * the text and indicator and, for the bezel styles, sizes the bezel to that content, capped at the
 * screen width less margins. It then stacks the bar above the text and puts the indicator to the
 * text's left.
 */
#include "uitoolkit/ui/TTActivityLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Text.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::ActivityIndicatorViewStyle;
using platform::Color;
using platform::Rect;
using platform::Ref;
using platform::Size;

namespace {

// Gap between the indicator and the text, and between the bar and the text.
constexpr float kSpacing = 6;
// Inner padding for the two bezel styles; the others use kPadding.
constexpr float kBezelPadding = 15;
constexpr float kPadding = 8;
// Room kept between a bezel and each screen edge.
constexpr float kBezelMargin = 10;
// Extra offset above the bar, for the banner style only.
constexpr float kBannerPadding = 4;
// Smoothing moves 0.01 every 0.01 s, so a climb from 0 to 1 takes about 100 ticks, roughly one
// second.
constexpr double kSmoothInterval = 0.01;
constexpr float kSmoothStep = 0.01f;

TTDefaultStyleSheet* defaultSheet() {
    // Null when the global sheet is not a TTDefaultStyleSheet; init then leaves the label's font
    // and gray text colour unset.
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

} // namespace

TTActivityLabel::~TTActivityLabel() {
    // The timer's closure holds the label only weakly, so stopping it here ends the ticks for
    // good.
    stopSmoothing();
}

bool TTActivityLabel::initWithFrame(Rect frame) {
    return initWithFrame(frame, TTActivityLabelStyleWhiteBox, {});
}

bool TTActivityLabel::initWithFrame(Rect frame, int style, std::string text) {
    if (!View::initWithFrame(frame)) return false;
    style_ = style;
    setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);

    bezelView_ = platform::makeView<TTView>(Rect{});
    TTDefaultStyleSheet* sheet = defaultSheet();
    // Both views start clear; the box styles below colour only this view, and the bezel styles get
    // their look from the sheet through the bezel view.
    Ref<Color> clear = Color::clearColor();
    setBackgroundColor(clear.get());
    bezelView_->setBackgroundColor(clear.get());
    const char* bezelStyle = nullptr;
    switch (style) {
    case TTActivityLabelStyleBlackBox:
        setBackgroundColor(Color::colorWithWhite(0, 0.8f).get());
        break;
    case TTActivityLabelStyleBlackBezel:
        bezelStyle = "blackBezel";
        break;
    case TTActivityLabelStyleBlackBanner:
        bezelStyle = "blackBanner";
        break;
    case TTActivityLabelStyleWhiteBezel:
        bezelStyle = "whiteBezel";
        break;
    case TTActivityLabelStyleWhiteBox:
        setBackgroundColor(Color::whiteColor().get());
        break;
    default:
        break;
    }
    if (bezelStyle)
        bezelView_->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector(bezelStyle).get());

    label_ = platform::makeView<platform::Label>(Rect{});
    label_->setText(std::move(text));
    label_->setBackgroundColor(clear.get());
    label_->setLineBreakMode(platform::LineBreakModeTailTruncation);

    // Styles 0 to 6; any other number skips the indicator, fonts, colours and shadow.
    bool known = style >= TTActivityLabelStyleWhite && style <= TTActivityLabelStyleWhiteBox;
    if (known) {
        // Gray for styles 1, 5 and 6; White for 0 and the banner (4); WhiteLarge for the black box
        // and bezel (2 and 3).
        ActivityIndicatorViewStyle indicatorStyle = ActivityIndicatorViewStyle::Gray;
        if (style == TTActivityLabelStyleWhite || style == TTActivityLabelStyleBlackBanner)
            indicatorStyle = ActivityIndicatorViewStyle::White;
        else if (style == TTActivityLabelStyleBlackBox || style == TTActivityLabelStyleBlackBezel)
            indicatorStyle = ActivityIndicatorViewStyle::WhiteLarge;
        activityIndicator_ = platform::make<platform::ActivityIndicatorView>();
        activityIndicator_->initWithActivityIndicatorStyle(indicatorStyle);
        // Only the large kind gets a 24 by 24 frame here; layoutSubviews sizes every indicator
        // again.
        if (indicatorStyle == ActivityIndicatorViewStyle::WhiteLarge)
            activityIndicator_->setFrame(platform::makeRect(0, 0, 24, 24));

        // Styles 0, 2, 3 and 4 get white text; 1, 5 and 6 take the sheet's table activity text
        // colour.
        bool light = style == TTActivityLabelStyleWhite || style == TTActivityLabelStyleBlackBox ||
                     style == TTActivityLabelStyleBlackBezel || style == TTActivityLabelStyleBlackBanner;
        if (sheet) {
            label_->setFont(style == TTActivityLabelStyleBlackBanner ? sheet->activityBannerFont().get()
                                                                     : sheet->activityLabelFont().get());
            if (!light) label_->setTextColor(sheet->tableActivityTextColor().get());
        }
        if (light) label_->setTextColor(Color::whiteColor().get());
        // The three black styles also get a faint dark shadow one point down and right.
        if (style == TTActivityLabelStyleBlackBox || style == TTActivityLabelStyleBlackBezel ||
            style == TTActivityLabelStyleBlackBanner) {
            label_->setShadowColor(Color::colorWithWhite(0, 0.3f).get());
            label_->setShadowOffset(Size{1, 1});
        }
    }

    addSubview(bezelView_.get());
    if (activityIndicator_) {
        // The indicator is added before the label and starts spinning at once.
        bezelView_->addSubview(activityIndicator_.get());
        activityIndicator_->startAnimating();
    }
    bezelView_->addSubview(label_.get());
    return true;
}

void TTActivityLabel::setText(std::string text) {
    // The text's measured width drives the layout, so a new text needs a new one.
    label_->setText(std::move(text));
    setNeedsLayout();
}

void TTActivityLabel::setFont(platform::Font* font) {
    label_->setFont(font);
    setNeedsLayout();
}

bool TTActivityLabel::isAnimating() const {
    return activityIndicator_ && activityIndicator_->isAnimating();
}

void TTActivityLabel::setIsAnimating(bool animating) {
    // Without an indicator this does nothing, and isAnimating stays false.
    if (!activityIndicator_) return;
    if (animating)
        activityIndicator_->startAnimating();
    else
        activityIndicator_->stopAnimating();
}

void TTActivityLabel::setProgress(float progress) {
    // NaN reads as 0; a target above 1 could never be reached by the bar.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0f, 1.0f);
    // The first call makes the bar at 0 and asks for a layout, since sizeThatFits and
    // layoutSubviews make room for it.
    if (!progressView_) {
        progressView_ = platform::make<platform::ProgressView>();
        progressView_->initWithProgressViewStyle(platform::ProgressViewStyle::Default);
        progressView_->setProgress(0);
        bezelView_->addSubview(progressView_.get());
        setNeedsLayout();
    }
    if (smoothesProgress_) {
        // A running timer simply chases the new target; it only raises the bar, so with a lower
        // target the next tick stops it and the bar stays where it is.
        if (!smoothTimer_) {
            // Not kept by the timer, so that a label let go while smoothing goes (and stops it).
            platform::Weak<TTActivityLabel> weak(this);
            smoothTimer_ = platform::RunLoop::main().scheduleTimer(
                kSmoothInterval, true, [weak](platform::Timer* timer) {
                    if (Ref<TTActivityLabel> label = weak.lock()) label->smoothTimer(timer);
                });
        }
    } else {
        // Without smoothing the bar jumps straight to the target, up or down.
        progressView_->setProgress(progress_);
    }
}

void TTActivityLabel::smoothTimer(platform::Timer*) {
    // The check comes before the step, so the bar can pass the target by up to one step: 0.495
    // under a 0.5 target becomes 0.505, and the next tick stops.
    if (progressView_ && progressView_->progress() < progress_)
        progressView_->setProgress(progressView_->progress() + kSmoothStep);
    else
        stopSmoothing();
}

void TTActivityLabel::stopSmoothing() {
    // Calling it again does nothing, so the destructor and a tick may both call it.
    if (!smoothTimer_) return;
    smoothTimer_->invalidate();
    smoothTimer_ = nullptr;
}

bool TTActivityLabel::isBezelStyle() const {
    return style_ == TTActivityLabelStyleBlackBezel || style_ == TTActivityLabelStyleWhiteBezel;
}

Size TTActivityLabel::sizeThatFits(Size size) const {
    float padding = isBezelStyle() ? kBezelPadding : kPadding;
    // For example, a 20-point line in a bezel style gives 20 + 15·2 = 50; a 9-point bar adds 9 +
    // 6, making 65.
    float height = label_->font()->ttLineHeight() + padding * 2;
    if (progressView_) height += progressView_->frame().size.height + kSpacing;
    return Size{size.width, height};
}

void TTActivityLabel::layoutSubviews() {
    Size textSize = platform::sizeWithFont(label_->text(), label_->font());
    float indicatorSize = 0;
    if (activityIndicator_) {
        activityIndicator_->sizeToFit();
        // A stopped indicator takes no room, and a running one is never taller than the text line.
        if (activityIndicator_->isAnimating())
            indicatorSize = std::min(activityIndicator_->frame().size.height, textSize.height);
    }
    // The gap is counted even with no indicator, so the text sits kSpacing in from where an
    // indicator would be.
    float indicatorRoom = indicatorSize + kSpacing;
    float contentWidth = indicatorRoom + textSize.width;
    float contentHeight = std::max(indicatorSize, textSize.height);
    float barHeight = 0;
    if (progressView_) {
        progressView_->sizeToFit();
        barHeight = progressView_->frame().size.height;
        contentHeight += barHeight + kSpacing;
    }

    Size own = bounds().size;
    // Other styles use the whole view as the bezel, with padding 8 and no margin.
    Size bezel = own;
    float padding = kPadding, margin = 0;
    if (isBezelStyle()) {
        bezel = Size{contentWidth + kBezelPadding * 2, contentHeight + kBezelPadding * 2};
        padding = kBezelPadding;
        margin = kBezelMargin;
    }
    // On a 320-wide screen a bezel style is capped at 300; other styles at 320.
    float maxBezelWidth = TTScreenBounds().size.width - margin * 2;
    if (bezel.width > maxBezelWidth) {
        bezel.width = maxBezelWidth;
        contentWidth = bezel.width - indicatorRoom;
    }
    // The text shrinks to whatever fits inside the padding beside the indicator; the tail
    // truncation set at init marks the cut.
    float textWidth = std::min(textSize.width, bezel.width - indicatorRoom - padding * 2);

    // Centred in the view and floored to whole points.
    bezelView_->setFrame(Rect{platform::Point{std::floor(own.width / 2 - bezel.width / 2),
                                              std::floor(own.height / 2 - bezel.height / 2)},
                              bezel});

    // Centres the content block in the padded area: a bezel 80 high with padding 15 and content 30
    // gives floor(40 − 15 − 15) + 15 = 25.
    float y = std::floor((bezel.height - padding * 2) / 2 - contentHeight / 2) + padding;
    if (progressView_) {
        if (style_ == TTActivityLabelStyleBlackBanner) y += kBannerPadding;
        // The bar spans the bezel less kSpacing on each side, whatever the padding.
        progressView_->setFrame(platform::makeRect(kSpacing, y, bezel.width - kSpacing * 2, barHeight));
        // The text line starts just below the bar, one point closer than the full gap.
        y += barHeight + kSpacing - 1;
    }
    label_->setFrame(
        platform::makeRect(std::floor(bezel.width / 2 - contentWidth / 2 + indicatorSize + kSpacing), y,
                           textWidth, textSize.height));
    if (activityIndicator_)
        activityIndicator_->setFrame(
            platform::makeRect(left(label_.get()) - indicatorRoom, y, indicatorSize, indicatorSize));
}
