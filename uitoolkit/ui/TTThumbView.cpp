/*
 * Sets up a thumbnail button with the cell background color, clipping, and the style sheet's
 * "thumbView:" styles.
 */
#include "uitoolkit/ui/TTThumbView.h"

#include "uitoolkit/ui/TTTableViewCell.h"

bool TTThumbView::initWithFrame(platform::Rect frame) {
    if (!TTButton::initWithFrame(frame)) return false;
    setBackgroundColor(ttCellColor(&TTDefaultStyleSheet::thumbnailBackgroundColor).get());
    setClipsToBounds(true);
    setStylesWithSelector("thumbView:");
    return true;
}
