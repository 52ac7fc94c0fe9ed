// Tabs in a horizontally scrolling strip, with a marker at either end while tabs lie beyond it. The
// strip's style is "tabStrip", its tabs' "tabRound:". Main thread only.
#pragma once

#include "platform/ui/ScrollView.h"
#include "uitoolkit/ui/TTTabBar.h"

class TTTabStrip : public TTTabBar {
public:
    ~TTTabStrip() override;
    bool initWithFrame(platform::Rect frame) override;

    // Holds the tabs.
    platform::ScrollView* scrollView() const { return scrollView_.get(); }
    // Null until first needed.
    TTView* overflowLeft() const { return overflowLeft_.get(); }
    TTView* overflowRight() const { return overflowRight_.get(); }

    void setTabItems(std::vector<platform::Ref<TTTabItem>> items) override;
    void addTab(TTTab* tab) override;
    // The bar's layout, then the scroll view over the bounds with room for the tabs; the offset stays.
    platform::Size layoutTabs() override;
    void layoutSubviews() override;
    // Shows the right marker while tabs lie right of the visible part, the left one while tabs lie left.
    void updateOverflow();

private:
    platform::Ref<TTView> makeMarker(const char* styleName);

    platform::Ref<platform::ScrollView> scrollView_;
    platform::Ref<TTView> overflowLeft_, overflowRight_;
};
