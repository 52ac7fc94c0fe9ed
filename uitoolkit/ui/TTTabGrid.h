// Tabs in a grid of `columnCount` columns, each tab styled by where it sits (corners, edges, centre). The
// grid's style is "tabGrid". Main thread only.
#pragma once

#include "uitoolkit/ui/TTTabBar.h"

class TTTabGrid : public TTTabBar {
public:
    ~TTTabGrid() override;
    bool initWithFrame(platform::Rect frame) override;

    // At least 1; 3 by default.
    int columnCount() const { return columnCount_; }
    void setColumnCount(int count);
    // Rows the tabs need.
    int rowCount() const;

    // Gives each tab the style of its place in the grid.
    void updateTabStyles();

    void setTabItems(std::vector<platform::Ref<TTTabItem>> items) override;
    // A grid layout with padding 1 over the tabs; nothing moves while the grid has no width or height.
    platform::Size layoutTabs() override;
    // The given width; the height of the rows of tabs (each as high as the first tab fits) plus what the
    // style adds.
    platform::Size sizeThatFits(platform::Size size) const override;

private:
    int columnCount_ = 3;
};
