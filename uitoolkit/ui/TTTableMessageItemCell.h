// The cell for message items: a title with its timestamp at the right, a caption and two lines of text,
// and a small picture at the left. The title, timestamp and picture views are made on first use, so a
// row that never shows them has none. Lengths are points. Main thread only.
#pragma once

#include "uitoolkit/ui/TTImageView.h"
#include "uitoolkit/ui/TTTableMessageItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableMessageItemCell : public TTTableLinkedItemCell {
public:
    // 90 for every item.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    // Always the value layout.
    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    // The picture's image and the title and timestamp texts are cleared too.
    void prepareForReuse() override;

    platform::Label* captionLabel() const { return textLabel(); }
    // Each made and added to the content view on first use.
    platform::Label* titleLabel();
    platform::Label* timestampLabel();
    TTImageView* imageView2();

private:
    platform::Ref<platform::Label> titleLabel_, timestampLabel_;
    platform::Ref<TTImageView> imageView2_;
};
