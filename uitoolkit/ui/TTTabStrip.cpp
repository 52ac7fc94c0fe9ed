/*
 * Lays tabs into a horizontally scrolling strip and marks either end while tabs lie out of view.
 * initWithFrame builds the scroll view, addTab puts each tab inside it, and layoutTabs sizes the
 * scroll content from the bar's layout. updateOverflow runs after new items and after each layout
 * to show or hide the two markers, creating each one only when it is first needed.
 */
#include "uitoolkit/ui/TTTabStrip.h"

#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTViewAdditions.h"

TTTabStrip::~TTTabStrip() = default;

bool TTTabStrip::initWithFrame(platform::Rect frame) {
    if (!TTTabBar::initWithFrame(frame)) return false;
    setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("tabStrip").get());
    setTabStyle("tabRound:");
    // Starts with a zero frame; layoutTabs gives it the strip's bounds.
    scrollView_ = platform::makeView<platform::ScrollView>(platform::RectZero);
    scrollView_->setScrollEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView_.get());
    return true;
}

void TTTabStrip::setTabItems(std::vector<platform::Ref<TTTabItem>> items) {
    TTTabBar::setTabItems(std::move(items));
    updateOverflow();
}

// Tabs go into the scroll view rather than the strip, so they scroll while the markers stay put.
void TTTabStrip::addTab(TTTab* tab) {
    scrollView_->addSubview(tab);
}

platform::Size TTTabStrip::layoutTabs() {
    platform::Size size = TTTabBar::layoutTabs();
    // The offset is read before the frame and content size change and written back after, so a
    // relayout keeps the scroll position.
    platform::Point offset = scrollView_->contentOffset();
    scrollView_->setFrame(bounds());
    // The content is as wide as the tabs plus one margin, and exactly as high as the strip, so it
    // only scrolls sideways.
    scrollView_->setContentSize(platform::Size{size.width + kTabMargin, height(this)});
    scrollView_->setContentOffset(offset);
    return size;
}

void TTTabStrip::layoutSubviews() {
    TTTabBar::layoutSubviews();
    updateOverflow();
}

// Markers are added to the strip itself and take no touches.
platform::Ref<TTView> TTTabStrip::makeMarker(const char* styleName) {
    platform::Ref<TTView> marker = platform::makeView<TTView>(platform::RectZero);
    marker->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector(styleName).get());
    marker->setUserInteractionEnabled(false);
    marker->setBackgroundColor(platform::Color::clearColor().get());
    marker->sizeToFit();
    addSubview(marker.get());
    return marker;
}

void TTTabStrip::updateOverflow() {
    float offsetX = scrollView_->contentOffset().x;
    // Example: content 500 wide in a 320-wide strip at offset 0 gives 0 < 180, so the right marker
    // shows; at offset 180 it hides.
    if (offsetX < scrollView_->contentSize().width - width(this)) {
        if (!overflowRight_) overflowRight_ = makeMarker("tabOverflowRight");
        // Pinned to the strip's right edge each time, since the strip's width can change.
        setLeft(overflowRight_.get(), width(this) - width(overflowRight_.get()));
        overflowRight_->setHidden(false);
    } else if (overflowRight_) {
        overflowRight_->setHidden(true);
    }
    if (offsetX > 0) {
        if (!overflowLeft_) overflowLeft_ = makeMarker("tabOverflowLeft");
        overflowLeft_->setHidden(false);
    } else if (overflowLeft_) {
        overflowLeft_->setHidden(true);
    }
}
