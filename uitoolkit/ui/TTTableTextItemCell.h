// Cells for text items (one text filling the row, its font and colour by the item's class) and image
// items (the text beside a picture loaded from a URL). Lengths are points. Main thread only.
#pragma once

#include "uitoolkit/ui/TTImageView.h"
#include "uitoolkit/ui/TTTableImageItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableTextItemCell : public TTTableLinkedItemCell {
public:
    // The text measured in the item's font at the room the table leaves, at most 2000, plus the padding.
    static float tableView(platform::TableView* tableView, platform::Object* object);
    // The sheet's plain font for long and gray text items, its table font for every other item.
    static platform::Ref<platform::Font> textFontForItem(TTTableTextItem* item);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
};

class TTTableImageItemCell : public TTTableTextItemCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    TTImageView* imageView2() const { return imageView2_.get(); }

private:
    platform::Ref<TTImageView> imageView2_;
};
