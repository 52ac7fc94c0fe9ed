// A styled button showing one TTTabItem: its title, its icon and, while its badge number is not 0, a
// "badge" label in the top right corner (above kMaxBadgeNumber it reads "99+"). Main thread only.
#pragma once

#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTLabel.h"
#include "uitoolkit/ui/TTTabItem.h"

inline constexpr int kMaxBadgeNumber = 99;

class TTTabBar;

class TTTab : public TTButton {
public:
    ~TTTab() override;
    // A zero frame showing `item`; the bar is not kept.
    bool initWithItem(TTTabItem* item, TTTabBar* tabBar);

    TTTabItem* tabItem() const { return tabItem_.get(); }
    // Kept; a new item leaves the old one's tab unset and shows the new one's title, icon and badge.
    void setTabItem(TTTabItem* item);

    // Shows the item's badge number, or hides the badge at 0.
    void updateBadgeNumber();
    // The item's badge changed.
    void tabItem(TTTabItem* item, int badgeNumber);

    // Null until a badge was first needed.
    TTLabel* badge() const { return badge_.get(); }

    // Keeps the badge in the corner as the tab's width changes.
    void layoutSubviews() override;

private:
    void placeBadge();

    platform::Ref<TTTabItem> tabItem_;
    platform::Ref<TTLabel> badge_;
};
