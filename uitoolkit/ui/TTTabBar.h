// A row of tabs, one TTTab per TTTabItem, with one selected and the delegate told of selection changes.
// Tabs are sized to fit and lined up from kTabMargin; with the content mode scale-to-fill they share the
// bar's width instead (shrunk in proportion to their text when they do not fit, else of equal width
// unless one is wider than that and all fit as they are). The bar's style is the sheet's "tabBar".
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "uitoolkit/ui/TTTab.h"
#include "uitoolkit/ui/TTTabDelegate.h"
#include "uitoolkit/ui/TTTabItem.h"
#include "uitoolkit/ui/TTView.h"

inline constexpr float kTabMargin = 10;

class TTTabBar : public TTView {
public:
    // The selected index when none is.
    static constexpr int kNotFoundIndex = 2147483647;

    ~TTTabBar() override;
    bool initWithFrame(platform::Rect frame) override;

    const std::vector<platform::Ref<TTTabItem>>& tabItems() const { return tabItems_; }
    // Makes a new tab for each item (styled with tabStyle, sending `tabTouchedUp` when tapped) in place of
    // the old tabs, and selects the first without telling the delegate.
    virtual void setTabItems(std::vector<platform::Ref<TTTabItem>> items);
    const std::vector<platform::Ref<TTTab>>& tabViews() const { return tabViews_; }
    // The style selector of new tabs; "tab:" by default.
    const std::string& tabStyle() const { return tabStyle_; }
    void setTabStyle(std::string style) { tabStyle_ = std::move(style); }

    int selectedTabIndex() const { return selectedTabIndex_; }
    // The same index does nothing; another moves the selection (none for kNotFoundIndex or an index past
    // the tabs) and tells the delegate.
    void setSelectedTabIndex(int index);
    // Null when none is selected.
    TTTabItem* selectedTabItem() const;
    void setSelectedTabItem(TTTabItem* item);
    TTTab* selectedTabView() const;
    void setSelectedTabView(TTTab* tab);

    void showTabAtIndex(int index);
    void hideTabAtIndex(int index);

    TTTabDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTTabDelegate* delegate) { delegate_ = delegate; }

    // Puts a new tab into the view that holds the tabs.
    virtual void addTab(TTTab* tab);
    // Places the tabs; answers the size used (the end of the last tab, the bar's height).
    virtual platform::Size layoutTabs();
    // A tab's touch-up-inside action: selects it.
    void tabTouchedUp(platform::Object* tab);
    void layoutSubviews() override;

private:
    std::vector<platform::Ref<TTTabItem>> tabItems_;
    std::vector<platform::Ref<TTTab>> tabViews_;
    std::string tabStyle_ = "tab:";
    int selectedTabIndex_ = kNotFoundIndex;
    platform::Weak<TTTabDelegate> delegate_;
};
