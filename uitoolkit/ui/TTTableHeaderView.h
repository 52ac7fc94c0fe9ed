// A plain table's section header: the title in the sheet's header font over its "tableHeader" style.
// Main thread only.
#pragma once

#include <string>

#include "platform/ui/Label.h"
#include "uitoolkit/ui/TTView.h"

class TTTableHeaderView : public TTView {
public:
    bool initWithTitle(const std::string& title);
    void layoutSubviews() override;

    platform::Label* label() const { return label_.get(); }

private:
    platform::Ref<platform::Label> label_;
};
