/*
 * Lays subviews out in one pass, carrying the next x, the current row's top y and the tallest
 * height seen in that row. Frames are only moved, never resized, so each subview's existing size
 * decides where rows wrap.
 */
#include "uitoolkit/style/TTFlowLayout.h"

#include <algorithm>

platform::Size TTFlowLayout::layoutSubviews(const std::vector<platform::Ref<platform::View>>& subviews,
                                            platform::View* view) {
    float available = view->frame().size.width - padding_ * 2;
    float x = padding_, y = padding_;
    float widest = 0, lastHeight = 0;
    // Rows are as tall as their tallest subview, so rows of mixed heights never overlap.
    float rowHeight = 0;
    for (const auto& subview : subviews) {
        platform::Size size = subview->frame().size;
        // Wraps when the subview's end would pass the width less both paddings; a subview wider
        // than that still gets a row to itself and keeps its width.
        if (available < x + size.width) {
            x = padding_;
            y += rowHeight + spacing_;
            rowHeight = 0;
        }
        subview->setFrame(platform::makeRect(x, y, size.width, size.height));
        x += size.width + spacing_;
        widest = std::max(widest, x);
        rowHeight = std::max(rowHeight, size.height);
        lastHeight = size.height;
    }
    return platform::Size{padding_ + widest, padding_ + y + lastHeight};
}
