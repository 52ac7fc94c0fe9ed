/*
 * Grid layout: init sets one column, and layoutSubviews counts the subviews as it walks them,
 * starting a new row every columnCount of them and sizing each one through sizeThatFits at the
 * column's width.
 */
#include "uitoolkit/style/TTGridLayout.h"

#include <algorithm>
#include <cmath>

bool TTGridLayout::init() {
    columnCount_ = 1;
    return true;
}

platform::Size TTGridLayout::layoutSubviews(const std::vector<platform::Ref<platform::View>>& subviews,
                                            platform::View* view) {
    int columns = std::max(columnCount_, 1);
    float available = view->frame().size.width - padding_ * 2;
    // Rounded up so columns never come out fractional: an available width of 301 over 3 columns
    // gives 101.
    float columnWidth = std::ceil(available / columns);
    float x = padding_, y = padding_;
    float rowHeight = 0, widest = 0, lastHeight = 0;
    // The tallest subview of the row being placed; it becomes rowHeight when the next row starts.
    float tallest = 0;
    size_t k = 0;
    for (const auto& subview : subviews) {
        if (k % columns == 0) {
            rowHeight = tallest;
            tallest = 0;
            x = padding_;
            y += rowHeight + spacing_;
        }
        float height = subview->sizeThatFits(platform::Size{columnWidth, 0}).height;
        subview->setFrame(platform::makeRect(x, y, columnWidth, height));
        // The width is read back from the frame after setFrame, while the row's tallest value uses
        // the height from sizeThatFits.
        platform::Rect frame = subview->frame();
        x += frame.size.width + spacing_;
        widest = std::max(widest, x);
        lastHeight = frame.size.height;
        tallest = std::max(tallest, height);
        ++k;
    }
    return platform::Size{padding_ + widest, padding_ + y + lastHeight};
}
