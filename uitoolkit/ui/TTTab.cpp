/*
 * Shows one TTTabItem as a button and keeps the item and the tab linked both ways. setTabItem
 * links the item to this tab and copies its title and icon, and updateBadgeNumber turns the item's
 * badge number into a lazily made badge label that placeBadge pins to the top right corner. The
 * badge is placed again on each layout so it follows width changes.
 */
#include "uitoolkit/ui/TTTab.h"

#include <string>

#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTViewAdditions.h"

TTTab::~TTTab() {
    // Only unlinks the item if it still points at this tab, so a tab that now shows the item is
    // left alone.
    if (tabItem_ && tabItem_->tabBar() == this) tabItem_->setTabBar(nullptr);
}

bool TTTab::initWithItem(TTTabItem* item, TTTabBar*) {
    if (!initWithFrame(platform::RectZero)) return false;
    setTabItem(item);
    return true;
}

void TTTab::setTabItem(TTTabItem* item) {
    if (item == tabItem_.get()) return;
    // Holds the tab alive until the method returns while the items' links to it change.
    platform::Ref<TTTab> keep(this);
    if (tabItem_ && tabItem_->tabBar() == this) tabItem_->setTabBar(nullptr);
    tabItem_.reset(item);
    // A null item leaves the old title and icon in place.
    if (!item) return;
    item->setTabBar(this);
    setTitle(item->title(), platform::ControlStateNormal);
    setImage(item->icon(), platform::ControlStateNormal);
    // Also at 0, so a badge left by the previous item goes.
    updateBadgeNumber();
}

void TTTab::updateBadgeNumber() {
    int number = tabItem_ ? tabItem_->badgeNumber() : 0;
    if (number == 0) {
        if (badge_) badge_->setHidden(true);
        return;
    }
    if (!badge_) {
        // Made once and then only hidden and shown; it takes no touches, so a tap on it reaches
        // the tab.
        badge_ = platform::makeView<TTLabel>(platform::RectZero);
        badge_->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("badge").get());
        badge_->setBackgroundColor(platform::Color::clearColor().get());
        badge_->setUserInteractionEnabled(false);
        addSubview(badge_.get());
    }
    // For example, 150 reads "99+", while 42 reads "42".
    badge_->setText(number > kMaxBadgeNumber ? std::to_string(kMaxBadgeNumber) + "+"
                                             : std::to_string(number));
    badge_->sizeToFit();
    placeBadge();
    badge_->setHidden(false);
}

void TTTab::tabItem(TTTabItem*, int) {
    updateBadgeNumber();
}

void TTTab::layoutSubviews() {
    TTButton::layoutSubviews();
    if (badge_) placeBadge();
}

void TTTab::placeBadge() {
    // For example, a 20 point badge on an 80 point tab sits at left 59, one point in from each
    // edge.
    setLeft(badge_.get(), width(this) - width(badge_.get()) - 1);
    setTop(badge_.get(), 1);
}
