// Table cells that show styled text through a TTStyledTextLabel: one for a bare document, one for a
// styled-text item (with its margin and padding, and a link's accessory). Lengths are points. Main thread
// only.
#pragma once

#include "uitoolkit/ui/TTStyledTextLabel.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTStyledTextTableCell : public TTTableViewCell {
public:
    // The document's height at the table's width less its cell margins.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    platform::Object* object() const override { return label_->text(); }
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    TTStyledTextLabel* label() const { return label_.get(); }

private:
    platform::Ref<TTStyledTextLabel> label_;
};

class TTStyledTextTableItemCell : public TTTableLinkedItemCell {
public:
    // The document's height in the room the margins, the item's padding and, for an item with a URL, the
    // disclosure mark leave; plus the padding.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    TTStyledTextLabel* label() const { return label_.get(); }

private:
    platform::Ref<TTStyledTextLabel> label_;
};
