// Fills rows from left to right and wraps when a subview would pass the containing view's width less the
// padding. Each subview keeps its size; a new row starts below the tallest subview of the row before.
// The answered size's width includes the spacing after the last subview of the widest row.
#pragma once

#include "uitoolkit/style/TTLayout.h"

class TTFlowLayout : public TTLayout {
public:
    // Points around the whole arrangement.
    float padding() const { return padding_; }
    void setPadding(float padding) { padding_ = padding; }
    // Points between neighbours and between rows.
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }

    platform::Size layoutSubviews(const std::vector<platform::Ref<platform::View>>& subviews,
                                  platform::View* view) override;

private:
    float padding_ = 0;
    float spacing_ = 0;
};
