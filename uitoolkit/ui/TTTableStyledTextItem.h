// A row showing a styled text document, inside a margin and a padding. Neither is archived: a restored item
// has the defaults (margin 0, padding 6 on every side). The document is archived with its nodes under
// "text" (TTStyledText.h).
#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/ui/TTTableItem.h"

class TTTableStyledTextItem : public TTTableLinkedItem {
public:
    static platform::Ref<TTTableStyledTextItem> itemWithText(TTStyledText* text, const std::string& URL = {},
                                                             const std::string& accessoryURL = {});

    TTStyledText* text() const { return text_.get(); }
    void setText(TTStyledText* text) { text_.reset(text); }
    // Points.
    const platform::EdgeInsets& margin() const { return margin_; }
    void setMargin(const platform::EdgeInsets& margin) { margin_ = margin; }
    const platform::EdgeInsets& padding() const { return padding_; }
    void setPadding(const platform::EdgeInsets& padding) { padding_ = padding; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    platform::Ref<TTStyledText> text_;
    platform::EdgeInsets margin_{0, 0, 0, 0};
    platform::EdgeInsets padding_{6, 6, 6, 6};
};
