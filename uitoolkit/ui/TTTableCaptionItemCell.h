// Cells for caption items: the caption as a key column beside the text, the platform's value layout
// (right caption), or the caption under the text (subtext). In each the caption is the text label and
// the text the detail label. Lengths are points. Main thread only.
#pragma once

#include "uitoolkit/ui/TTTableTextItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableCaptionItemCell : public TTTableLinkedItemCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    // Always the value layout.
    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    platform::Label* captionLabel() const { return textLabel(); }
};

class TTTableRightCaptionItemCell : public TTTableLinkedItemCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    platform::Label* captionLabel() const { return textLabel(); }
};

class TTTableSubtextItemCell : public TTTableLinkedItemCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    platform::Label* captionLabel() const { return textLabel(); }
};
