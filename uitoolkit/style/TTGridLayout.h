// Places subviews in a fixed number of equal columns, each subview as wide as a column (rounded up) and
// as high as it answers sizeThatFits for that width. A row starts below the tallest subview of the row
// before; the first row starts at padding + spacing. A column count below 1 counts as 1.
#pragma once

#include "uitoolkit/style/TTLayout.h"

class TTGridLayout : public TTLayout {
public:
    // Sets one column; answers true.
    bool init();

    int columnCount() const { return columnCount_; }
    void setColumnCount(int count) { columnCount_ = count; }
    // Points around the whole arrangement.
    float padding() const { return padding_; }
    void setPadding(float padding) { padding_ = padding; }
    // Points between columns and between rows.
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }

    platform::Size layoutSubviews(const std::vector<platform::Ref<platform::View>>& subviews,
                                  platform::View* view) override;

private:
    int columnCount_ = 1;
    float padding_ = 0;
    float spacing_ = 0;
};
