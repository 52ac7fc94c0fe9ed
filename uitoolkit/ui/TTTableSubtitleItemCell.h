// Cells for subtitle items (a title line, an optional subtitle under it and an optional square picture
// at the left) and for the more-button row (a subtitle row indented for a spinning indicator). The
// picture view and the indicator are made on first use. Lengths are points. Main thread only.
#pragma once

#include "platform/ui/ActivityIndicatorView.h"
#include "uitoolkit/ui/TTImageView.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableSubtitleItemCell : public TTTableLinkedItemCell {
public:
    // The table font's line height plus the padding, and the sheet font's line height for a subtitle.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    // Always the value layout.
    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;

    platform::Label* subtitleLabel() const { return detailTextLabel(); }
    // Made and added to the content view on first use.
    TTImageView* imageView2();

protected:
    bool hasImageView() const { return imageView2_ != nullptr; }

private:
    platform::Ref<TTImageView> imageView2_;
};

class TTTableMoreButtonCell : public TTTableSubtitleItemCell {
public:
    // At least one and a half default rows.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;

    bool animating() const { return animating_; }
    // Starts (making it) or stops the indicator.
    void setAnimating(bool animating);
    // Made and added to the content view on first use.
    platform::ActivityIndicatorView* activityIndicatorView();

private:
    platform::Ref<platform::ActivityIndicatorView> activityIndicatorView_;
    bool animating_ = false;
};
