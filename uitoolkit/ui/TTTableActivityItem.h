// A row with an activity indicator and a label beside it. The text is not archived.
#pragma once

#include <string>

#include "uitoolkit/ui/TTTableItem.h"

class TTTableActivityItem : public TTTableItem {
public:
    static platform::Ref<TTTableActivityItem> itemWithText(const std::string& text) {
        auto item = platform::make<TTTableActivityItem>();
        item->setText(text);
        return item;
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

private:
    std::string text_;
};
