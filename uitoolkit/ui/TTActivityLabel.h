// A busy indicator with a line of text and, once a progress is set, a progress bar, in seven looks. The
// subviews sit in a bezel view: a box sized to its content and centred for the bezel styles, the whole
// view for the others. Fonts, colours and bezel styles come from the global style sheet.
//
// Main thread only: progress smoothing runs on a timer of the main run loop, stopped when the label goes.
#pragma once

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/View.h"
#include "uitoolkit/ui/TTView.h"

enum TTActivityLabelStyle : int {
    TTActivityLabelStyleWhite = 0,
    TTActivityLabelStyleGray = 1,
    TTActivityLabelStyleBlackBox = 2,
    TTActivityLabelStyleBlackBezel = 3,
    TTActivityLabelStyleBlackBanner = 4,
    TTActivityLabelStyleWhiteBezel = 5,
    TTActivityLabelStyleWhiteBox = 6,
};

class TTActivityLabel : public platform::View {
public:
    ~TTActivityLabel() override;
    // Builds the subviews for `style` and starts the indicator. A style outside 0...6 gets clear
    // backgrounds, no indicator and the label's own font.
    bool initWithFrame(platform::Rect frame, int style, std::string text);
    bool initWithFrame(platform::Rect frame, int style) { return initWithFrame(frame, style, {}); }
    // The white box style (6), no text.
    bool initWithFrame(platform::Rect frame) override;
    // A zero frame.
    bool initWithStyle(int style) { return initWithFrame(platform::Rect{}, style, {}); }

    int style() const { return style_; }
    // The label's; setting asks for a layout.
    const std::string& text() const { return label_->text(); }
    void setText(std::string text);
    platform::Font* font() const { return label_->font(); }
    void setFont(platform::Font* font);
    // The indicator's (never, without one).
    bool isAnimating() const;
    void setIsAnimating(bool animating);

    // The target progress, clamped to 0...1 so that smoothing always ends. The first call adds the bar.
    float progress() const { return progress_; }
    void setProgress(float progress);
    // The bar creeps toward a higher target by 0.01 every 0.01 s instead of jumping there.
    bool smoothesProgress() const { return smoothesProgress_; }
    void setSmoothesProgress(bool smoothes) { smoothesProgress_ = smoothes; }
    // One smoothing tick: the bar up by 0.01 while below the target, else the timer stops.
    void smoothTimer(platform::Timer* timer);
    // While smoothing.
    bool isSmoothing() const { return smoothTimer_ != nullptr; }

    // The subviews, owned by the label: the bezel holds the others. The indicator is null for a style
    // outside 0...6, the bar until the first `setProgress`.
    TTView* bezelView() const { return bezelView_.get(); }
    platform::ActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }
    platform::Label* label() const { return label_.get(); }
    platform::ProgressView* progressView() const { return progressView_.get(); }

    // The width offered; the height of one line of the label's font, the padding above and below, and the
    // bar with its gap when there is one.
    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;

private:
    bool isBezelStyle() const;
    void stopSmoothing();

    int style_ = TTActivityLabelStyleWhiteBox;
    platform::Ref<TTView> bezelView_;
    platform::Ref<platform::ActivityIndicatorView> activityIndicator_;
    platform::Ref<platform::Label> label_;
    platform::Ref<platform::ProgressView> progressView_;
    float progress_ = 0;
    bool smoothesProgress_ = false;
    platform::Ref<platform::Timer> smoothTimer_;
};
