/*
 * Keeps a tab bar's items, the TTTab made for each of them and the selected index, and places the
 * tabs in a row. setTabItems rebuilds every tab and selects the first directly, while
 * setSelectedTabIndex and the item and view setters that route through it move the selected flag
 * between tabs and tell the weakly held delegate. The index setters accept kNotFoundIndex or an
 * out-of-range index, so every reader checks bounds before indexing. layoutTabs runs on each
 * layout and either sizes tabs to fit or shares the bar's width between them.
 */
#include "uitoolkit/ui/TTTabBar.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Exception.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Ref;

namespace {

// A tab's padding on each side, which shrinking and averaging leave untouched.
constexpr float kTabPadding = 10;

} // namespace

TTTabBar::~TTTabBar() = default;

bool TTTabBar::initWithFrame(platform::Rect frame) {
    if (!TTView::initWithFrame(frame)) return false;
    setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("tabBar").get());
    return true;
}

void TTTabBar::setTabItems(std::vector<Ref<TTTabItem>> items) {
    // Holds the bar alive until the method returns while old tabs are removed and new ones are
    // made.
    Ref<TTTabBar> keep(this);
    tabItems_ = std::move(items);
    for (const Ref<TTTab>& tab : tabViews_)
        tab->removeFromSuperview();
    tabViews_.clear();
    // Set directly so the delegate is not told; with no items the index is 0 but no tab or item is
    // selected.
    selectedTabIndex_ = 0;
    for (const Ref<TTTabItem>& item : tabItems_) {
        Ref<TTTab> tab = platform::make<TTTab>();
        bool made = tab->initWithItem(item.get(), this);
        PLATFORM_ASSERT(made, "setTabItems: a tab could not be made");
        tab->setStylesWithSelector(tabStyle_);
        tab->addTarget(this, SEL(TTTabBar, tabTouchedUp), platform::ControlEventTouchUpInside);
        addTab(tab.get());
        tabViews_.push_back(tab);
        // Only the tab at the selected index, the first, is marked selected.
        if (int(tabViews_.size()) - 1 == selectedTabIndex_) tab->setSelected(true);
    }
    setNeedsLayout();
}

void TTTabBar::setSelectedTabIndex(int index) {
    if (index == selectedTabIndex_) return;
    Ref<TTTabBar> keep(this);
    if (TTTab* old = selectedTabView()) old->setSelected(false);
    selectedTabIndex_ = index;
    if (TTTab* now = selectedTabView()) now->setSelected(true);
    // Told only while the delegate still exists.
    if (Ref<TTTabDelegate> delegate = delegate_.lock()) delegate->tabBar(this, selectedTabIndex_);
}

TTTabItem* TTTabBar::selectedTabItem() const {
    if (selectedTabIndex_ == kNotFoundIndex || selectedTabIndex_ < 0 ||
        size_t(selectedTabIndex_) >= tabItems_.size())
        return nullptr;
    return tabItems_[selectedTabIndex_].get();
}

void TTTabBar::setSelectedTabItem(TTTabItem* item) {
    auto it = std::find_if(tabItems_.begin(), tabItems_.end(),
                           [item](const Ref<TTTabItem>& each) { return each.get() == item; });
    // An item not in the bar selects none (kNotFoundIndex).
    setSelectedTabIndex(it == tabItems_.end() ? kNotFoundIndex : int(it - tabItems_.begin()));
}

TTTab* TTTabBar::selectedTabView() const {
    if (selectedTabIndex_ == kNotFoundIndex || selectedTabIndex_ < 0 ||
        size_t(selectedTabIndex_) >= tabViews_.size())
        return nullptr;
    return tabViews_[selectedTabIndex_].get();
}

void TTTabBar::setSelectedTabView(TTTab* tab) {
    auto it = std::find_if(tabViews_.begin(), tabViews_.end(),
                           [tab](const Ref<TTTab>& each) { return each.get() == tab; });
    setSelectedTabIndex(it == tabViews_.end() ? kNotFoundIndex : int(it - tabViews_.begin()));
}

void TTTabBar::showTabAtIndex(int index) {
    PLATFORM_ASSERT(index >= 0 && size_t(index) < tabViews_.size(), "showTabAtIndex: no tab at %d", index);
    tabViews_[index]->setHidden(false);
}

void TTTabBar::hideTabAtIndex(int index) {
    PLATFORM_ASSERT(index >= 0 && size_t(index) < tabViews_.size(), "hideTabAtIndex: no tab at %d", index);
    tabViews_[index]->setHidden(true);
}

void TTTabBar::addTab(TTTab* tab) {
    addSubview(tab);
}

platform::Size TTTabBar::layoutTabs() {
    // Tabs start kTabMargin in from the left edge and take the bar's full height.
    float x = kTabMargin;
    float barWidth = width(this), barHeight = height(this);
    if (contentMode() != platform::ViewContentMode::ScaleToFill) {
        for (const Ref<TTTab>& tab : tabViews_) {
            tab->sizeToFit();
            tab->setFrame(platform::makeRect(x, 0, width(tab.get()), barHeight));
            x += width(tab.get());
        }
        // Fitted tabs may run past the bar's width; the answer is where the last one ends.
        return platform::Size{x, barHeight};
    }
    // No tabs: nothing to share the width between.
    if (tabViews_.empty()) return platform::Size{x, barHeight};

    float count = float(tabViews_.size());
    // The room left for text once both margins and every tab's padding are taken out.
    float available = barWidth - (kTabMargin * 2 + kTabPadding * 2 * count);
    float textTotal = 0, tabTotal = kTabMargin * 2, widest = 0;
    for (const Ref<TTTab>& tab : tabViews_) {
        tab->sizeToFit();
        float w = width(tab.get());
        // A tab's text width is its fitted width less its padding on both sides.
        textTotal += w - kTabPadding * 2;
        tabTotal += w;
        widest = std::max(widest, w);
    }
    std::vector<float> widths;
    if (textTotal > available) {
        // Only the text part shrinks, with the padding kept and each width rounded up. For
        // example, a 170 point bar with tabs of 60, 80 and 100 has 90 points for 180 of text, so
        // the factor is 0.5 and the widths are 40, 50 and 60, ending at 160.
        float factor = available / textTotal;
        for (const Ref<TTTab>& tab : tabViews_)
            widths.push_back(std::ceil((width(tab.get()) - kTabPadding * 2) * factor) + kTabPadding * 2);
    } else {
        // For example, a 320 point bar with the same three tabs has room for their 180 points of
        // text, so each tab gets ceil(300 / 3) = 100.
        float average = std::ceil((barWidth - kTabMargin * 2) / count);
        // Fitted widths are kept only when some tab is wider than the average and the fitted row
        // already fills the bar to within kTabMargin.
        bool keepFitted = widest > average && barWidth - tabTotal < kTabMargin;
        for (const Ref<TTTab>& tab : tabViews_)
            widths.push_back(keepFitted ? width(tab.get()) : average);
    }
    for (size_t i = 0; i < tabViews_.size(); ++i) {
        tabViews_[i]->setFrame(platform::makeRect(x, 0, widths[i], barHeight));
        x += widths[i];
    }
    return platform::Size{x, barHeight};
}

void TTTabBar::tabTouchedUp(platform::Object* tab) {
    setSelectedTabView(dynamic_cast<TTTab*>(tab));
}

void TTTabBar::layoutSubviews() {
    TTView::layoutSubviews();
    layoutTabs();
}
