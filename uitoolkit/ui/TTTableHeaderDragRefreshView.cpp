/*
 * Builds a pull-to-refresh table header from a status line, a last-updated line, an arrow and a
 * spinner. They are styled from the global style sheet when it is the default kind. setStatus
 * picks the status text, setUpdateDate and setCurrentDate the last-updated text, and showActivity
 * swaps the arrow for the spinner. flipImageAnimated turns the arrow half a turn on each call and
 * tracks its direction in isFlipped_.
 */
#include "uitoolkit/ui/TTTableHeaderDragRefreshView.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatting.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

using namespace platform;

namespace {

// Half a turn, in radians, for the arrow's rotations.
constexpr float kPi = 3.14159265358979f;

// Flexible side margins keep both labels centred as the header's width changes; colors and shadow
// the sheet lacks keep the label's defaults.
Ref<Label> makeStatusLabel(TTDefaultStyleSheet* sheet, Rect frame, Ref<Font> font) {
    Ref<Label> label = makeView<Label>(frame);
    label->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleRightMargin);
    if (font) label->setFont(font.get());
    if (sheet) {
        if (Ref<Color> color = sheet->tableRefreshHeaderTextColor()) label->setTextColor(color.get());
        if (Ref<Color> shadow = sheet->tableRefreshHeaderTextShadowColor())
            label->setShadowColor(shadow.get());
        label->setShadowOffset(sheet->tableRefreshHeaderTextShadowOffset());
    }
    label->setBackgroundColor(Color::clearColor().get());
    label->setOpaque(false);
    label->setTextAlignment(TextAlignmentCenter);
    return label;
}

} // namespace

TTTableHeaderDragRefreshView::~TTTableHeaderDragRefreshView() = default;

bool TTTableHeaderDragRefreshView::initWithFrame(Rect frame) {
    View::initWithFrame(frame);
    setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    // When the global sheet isn't the default kind this is null, and the fonts, colors and arrow
    // image are skipped.
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    float w = frame.size.width, h = frame.size.height;

    // Labels are placed up from the header's bottom edge. Example: a 60-high header puts the
    // last-updated line at y 30 and the status line at y 12.
    lastUpdatedLabel_ = makeStatusLabel(sheet, makeRect(0, h - 30, w, 20),
                                        sheet ? sheet->tableRefreshHeaderLastUpdatedFont() : nullptr);
    addSubview(lastUpdatedLabel_.get());

    statusLabel_ = makeStatusLabel(sheet, makeRect(0, h - 48, w, 20),
                                   sheet ? sheet->tableRefreshHeaderStatusFont() : nullptr);
    addSubview(statusLabel_.get());
    setStatus(TTTableHeaderDragRefreshPullToReload);

    arrowImage_ = makeView<ImageView>(makeRect(25, h - 65, 30, 55));
    arrowImage_->setContentMode(ViewContentMode::ScaleAspectFit);
    if (sheet)
        if (Ref<Image> arrow = sheet->tableRefreshHeaderArrowImage()) arrowImage_->setImage(arrow.get());
    // The arrow starts turned half a turn from its image.
    arrowImage_->setTransform(affineTransformMakeRotation(kPi));
    addSubview(arrowImage_.get());

    activityView_ = make<ActivityIndicatorView>();
    activityView_->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::Gray);
    activityView_->setFrame(makeRect(25, h - 38, 20, 20));
    // The spinner stays invisible until showActivity starts it.
    activityView_->setHidesWhenStopped(true);
    addSubview(activityView_.get());

    isFlipped_ = false;
    return true;
}

// An unknown status leaves the current text in place.
void TTTableHeaderDragRefreshView::setStatus(int status) {
    switch (status) {
    case TTTableHeaderDragRefreshPullToReload:
        statusLabel_->setText(
            TTLocalizedString("Pull down to update...", "Drag the table view down to update the contents."));
        break;
    case TTTableHeaderDragRefreshReleaseToReload:
        statusLabel_->setText(
            TTLocalizedString("Release to update...", "Release the table view to update the contents."));
        break;
    case TTTableHeaderDragRefreshLoading:
        statusLabel_->setText(TTLocalizedString("Updating...", "Updating the contents of a table view."));
        break;
    default:
        break;
    }
}

void TTTableHeaderDragRefreshView::setUpdateDate(std::optional<Date> date) {
    lastUpdatedDate_ = date;
    if (!date) {
        lastUpdatedLabel_->setText(
            TTLocalizedString("Last updated: never", "The table view has never been updated"));
        return;
    }
    std::string format = TTLocalizedString("Last updated: %@", "The last time the table view was updated.");
    std::string when = formatShortDateTime(*date);
    // The formatted date replaces the first %@; a translation without %@ shows its text with no
    // date.
    size_t at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, when);
    lastUpdatedLabel_->setText(format);
}

void TTTableHeaderDragRefreshView::setCurrentDate() {
    setUpdateDate(Date{Clock::wallTime()});
}

void TTTableHeaderDragRefreshView::showActivity(bool shown) {
    // Showing activity also sets the loading text; hiding it leaves the status text for the caller
    // to reset.
    if (shown) {
        activityView_->startAnimating();
        arrowImage_->setHidden(true);
        setStatus(TTTableHeaderDragRefreshLoading);
    } else {
        activityView_->stopAnimating();
        arrowImage_->setHidden(false);
    }
}

void TTTableHeaderDragRefreshView::flipImageAnimated(bool animated) {
    View::beginAnimations();
    View::setAnimationDuration(animated ? kFlipDuration : 0);
    // Alternates between a full turn and half a turn: starting unflipped at π, the first call goes
    // to 2π and the next back to π. A zero duration applies it at once.
    arrowImage_->setTransform(affineTransformMakeRotation(isFlipped_ ? kPi : 2 * kPi));
    View::commitAnimations();
    isFlipped_ = !isFlipped_;
}
