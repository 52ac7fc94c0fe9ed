/*
 * Lays a tab bar's tabs out as a grid of columnCount_ columns and styles each tab by its place in
 * the grid. setTabItems lets the bar make the tabs and then restyles them, layoutTabs hands them
 * to a TTGridLayout instead of the bar's row, and sizeThatFits answers a height of one tab row per
 * grid row.
 */
#include "uitoolkit/ui/TTTabGrid.h"

#include <algorithm>

#include "uitoolkit/style/TTGridLayout.h"
#include "uitoolkit/style/TTStyleSheet.h"

TTTabGrid::~TTTabGrid() = default;

bool TTTabGrid::initWithFrame(platform::Rect frame) {
    if (!TTTabBar::initWithFrame(frame)) return false;
    setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("tabGrid").get());
    // Three columns unless set otherwise.
    columnCount_ = 3;
    return true;
}

void TTTabGrid::setColumnCount(int count) {
    // Kept at least 1, so rowCount never divides by zero.
    columnCount_ = std::max(count, 1);
}

int TTTabGrid::rowCount() const {
    int count = int(tabViews().size());
    // Rounds up: 7 tabs in 3 columns make 3 rows, and no tabs make 0.
    return (count + columnCount_ - 1) / columnCount_;
}

void TTTabGrid::updateTabStyles() {
    int columns = columnCount_, rows = rowCount();
    int count = int(tabViews().size());
    for (int i = 0; i < count; ++i) {
        const char* style = "tabGridTabCenter:";
        // Several rows give the four corner tabs corner styles and every other tab the centre one;
        // for example, 6 tabs in 3 columns put them at 0, 2, 3 and 5. A single row styles only its
        // two ends.
        if (count > columns) {
            if (i == 0)
                style = "tabGridTabTopLeft:";
            else if (i == columns - 1)
                style = "tabGridTabTopRight:";
            else if (i == rows * columns - columns)
                style = "tabGridTabBottomLeft:";
            else if (i == rows * columns - 1)
                style = "tabGridTabBottomRight:";
        } else {
            if (i == 0)
                style = "tabGridTabLeft:";
            else if (i == columns - 1)
                style = "tabGridTabRight:";
        }
        tabViews()[i]->setStylesWithSelector(style);
    }
}

void TTTabGrid::setTabItems(std::vector<platform::Ref<TTTabItem>> items) {
    TTTabBar::setTabItems(std::move(items));
    // Replaces the "tab:" styles the bar gave each new tab.
    updateTabStyles();
}

platform::Size TTTabGrid::layoutTabs() {
    platform::Size size = frame().size;
    // A bar with no width or height lays nothing out.
    if (size.width == 0 || size.height == 0) return size;
    platform::Ref<TTGridLayout> layout = platform::make<TTGridLayout>();
    layout->init();
    layout->setPadding(1);
    layout->setColumnCount(columnCount_);
    std::vector<platform::Ref<platform::View>> tabs(tabViews().begin(), tabViews().end());
    return layout->layoutSubviews(tabs, this);
}

platform::Size TTTabGrid::sizeThatFits(platform::Size size) const {
    if (tabViews().empty()) return size;
    float tabHeight = tabViews().front()->sizeThatFits(platform::SizeZero).height;
    float styleHeight = TTTabBar::sizeThatFits(size).height;
    // The given width is kept. For example, 40 point tabs in 2 rows with 10 points from the bar's
    // own style give a height of 90.
    return platform::Size{size.width, tabHeight * float(rowCount()) + styleHeight};
}
