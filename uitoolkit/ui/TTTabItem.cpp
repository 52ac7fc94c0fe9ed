/*
 * Holds one tab's title and badge count, and passes each new badge count to the tab showing the
 * item while it still exists.
 */
#include "uitoolkit/ui/TTTabItem.h"

#include "uitoolkit/ui/TTTab.h"

bool TTTabItem::initWithTitle(std::string title) {
    title_ = std::move(title);
    return true;
}

void TTTabItem::setBadgeNumber(int number) {
    badgeNumber_ = number < 0 ? 0 : number;
    if (platform::Ref<TTTab> tab = tabBar_.lock()) tab->tabItem(this, badgeNumber_);
}

void TTTabItem::setTabBar(TTTab* tab) {
    tabBar_ = tab;
}
