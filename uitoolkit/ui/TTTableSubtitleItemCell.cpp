/*
 * Sizes and lays out the subtitle and more-button cells. The static tableView functions give a
 * row's height from the item alone, and layoutSubviews places the labels to match: one line of the
 * table font, plus one line of the sheet font when the subtitle is non-empty. setObject copies the
 * item's fields into the labels, and makes the picture view only when the item has a picture or
 * default image. The more-button cell then starts or stops its indicator from the item's loading
 * flag, and its layout runs the subtitle layout first and then shifts both labels right of the
 * indicator.
 */
#include "uitoolkit/ui/TTTableSubtitleItemCell.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h" // the indicator holds a timer
#include "platform/ui/Label.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Rect;
using S = TTDefaultStyleSheet;

namespace {

// Left edge of both more-button labels; the indicator sits in the gap before it.
constexpr float kMoreButtonTextInset = 40;

float lineHeightOf(const platform::Label* label) {
    // A label with no font counts as zero height.
    return label->font() ? label->font()->ttLineHeight() : 0;
}

} // namespace

// ---- subtitle

float TTTableSubtitleItemCell::tableView(platform::TableView*, platform::Object* object) {
    float height = ttCellFont(&S::tableFont)->ttLineHeight() + 2 * kTableCellVPadding;
    auto* item = dynamic_cast<TTTableSubtitleItem*>(object);
    // Example: with a table-font line of 20, padding of 10 and a sheet-font line of 17, the row is
    // 40 without a subtitle and 57 with one; a non-subtitle object gets the one-line height.
    if (item && !item->subtitle().empty()) height += ttCellFont(&S::font)->ttLineHeight();
    return height;
}

bool TTTableSubtitleItemCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    if (!TTTableLinkedItemCell::initWithStyle(platform::TableViewCellStyle::Value2,
                                              std::move(reuseIdentifier)))
        return false;
    platform::Label* text = textLabel();
    text->setFont(ttCellFont(&S::tableFont).get());
    text->setTextColor(ttCellColor(&S::textColor).get());
    text->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    text->setTextAlignment(platform::TextAlignmentLeft);
    text->setLineBreakMode(platform::LineBreakModeTailTruncation);
    // The title shrinks to fit before it is truncated at the tail.
    text->setAdjustsFontSizeToFitWidth(true);
    platform::Label* subtitle = detailTextLabel();
    subtitle->setFont(ttCellFont(&S::font).get());
    subtitle->setTextColor(ttCellColor(&S::tableSubTextColor).get());
    subtitle->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    subtitle->setTextAlignment(platform::TextAlignmentLeft);
    // Top content mode keeps wrapped subtitle text starting at the label's top edge.
    subtitle->setContentMode(platform::ViewContentMode::Top);
    subtitle->setLineBreakMode(platform::LineBreakModeTailTruncation);
    subtitle->setNumberOfLines(kTableMessageTextLineCount);
    return true;
}

TTImageView* TTTableSubtitleItemCell::imageView2() {
    // Made lazily so rows without a picture carry no image view; layoutSubviews tests imageView2_
    // directly so that it never creates one.
    if (!imageView2_) {
        imageView2_ = platform::makeView<TTImageView>(Rect{});
        contentView()->addSubview(imageView2_.get());
    }
    return imageView2_.get();
}

void TTTableSubtitleItemCell::setObject(platform::Object* object) {
    // Setting the object already shown does nothing, so the labels are not refreshed.
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableSubtitleItem*>(object);
    if (!item) return;
    // Empty fields leave the label's current text, and the picture view, as they were.
    if (!item->text().empty()) textLabel()->setText(item->text());
    if (!item->subtitle().empty()) detailTextLabel()->setText(item->subtitle());
    if (item->defaultImage()) imageView2()->setDefaultImage(item->defaultImage());
    if (!item->imageURL().empty()) imageView2()->setUrlPath(item->imageURL());
}

void TTTableSubtitleItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    float h = ::height(contentView());
    // The text width always leaves room for a square of the row's height plus a margin, whether or
    // not a picture exists.
    float width = ::width(contentView()) - (h + kTableCellSmallMargin);
    float left = kTableCellHPadding;
    if (imageView2_) {
        // The picture is a square as tall as the content view, flush with its left edge.
        imageView2_->setFrame(Rect{{0, 0}, {h, h}});
        left = right(imageView2_.get()) + kTableCellSmallMargin;
    }
    platform::Label* text = textLabel();
    platform::Label* subtitle = detailTextLabel();
    if (!subtitle->text().empty()) {
        float titleHeight = lineHeightOf(text);
        float subtitleHeight = lineHeightOf(subtitle);
        // Both lines are centred as a block: content height 64 with lines of 20 and 17 gives top
        // floor(27/2) = 13, so the title is at 13 and the subtitle at 33.
        float top = std::floor((h - (titleHeight + subtitleHeight)) / 2);
        text->setFrame(Rect{{left, top}, {width, titleHeight}});
        subtitle->setFrame(Rect{{left, bottom(text)}, {width, subtitleHeight}});
    } else {
        // Without a subtitle the title takes the full height and starts a small margin past the
        // picture, or past 0.
        float textLeft = (imageView2_ ? right(imageView2_.get()) : 0) + kTableCellSmallMargin;
        text->setFrame(Rect{{textLeft, 0}, {width, h}});
        subtitle->setFrame(Rect{});
    }
}

// ---- more button

float TTTableMoreButtonCell::tableView(platform::TableView* tableView, platform::Object* object) {
    // Example: if the default row height were 44, the floor would be 66, above a one-line subtitle
    // row of 40.
    return std::max(TTTableSubtitleItemCell::tableView(tableView, object), ttkDefaultRowHeight * 1.5f);
}

bool TTTableMoreButtonCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    if (!TTTableSubtitleItemCell::initWithStyle(platform::TableViewCellStyle::Subtitle,
                                                std::move(reuseIdentifier)))
        return false;
    textLabel()->setFont(ttCellFont(&S::tableSmallFont).get());
    return true;
}

platform::ActivityIndicatorView* TTTableMoreButtonCell::activityIndicatorView() {
    if (!activityIndicatorView_) {
        // Created only on the first start, so a row that never loads has none.
        activityIndicatorView_ = platform::make<platform::ActivityIndicatorView>();
        activityIndicatorView_->initWithActivityIndicatorStyle(platform::ActivityIndicatorViewStyle::Gray);
        contentView()->addSubview(activityIndicatorView_.get());
    }
    return activityIndicatorView_.get();
}

void TTTableMoreButtonCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableSubtitleItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableMoreButton*>(object);
    // Any non-more-button object stops the indicator; the text colour and selection style are
    // reset for every new object.
    setAnimating(item && item->isLoading());
    textLabel()->setTextColor(ttCellColor(&S::moreLinkTextColor).get());
    setSelectionStyle(ttCellSelectionStyle());
}

void TTTableMoreButtonCell::setAnimating(bool animating) {
    // Repeated calls with the same value do nothing.
    if (animating == animating_) return;
    animating_ = animating;
    if (animating) {
        activityIndicatorView()->startAnimating();
    } else if (activityIndicatorView_) {
        activityIndicatorView_->stopAnimating();
    }
    // Layout must run again to place a newly made indicator.
    setNeedsLayout();
}

void TTTableMoreButtonCell::layoutSubviews() {
    TTTableSubtitleItemCell::layoutSubviews();
    float contentWidth = ::width(contentView());
    if (activityIndicatorView_) {
        setLeft(activityIndicatorView_.get(),
                kMoreButtonTextInset - (::width(activityIndicatorView_.get()) + kTableCellSmallMargin));
        setTop(activityIndicatorView_.get(),
               std::floor(::height(contentView()) / 2 - ::height(activityIndicatorView_.get()) / 2));
    }
    // Each label keeps the top and height from the subtitle layout and only moves to the inset, so
    // the vertical centring still holds.
    for (platform::Label* label : {textLabel(), detailTextLabel()}) {
        label->setFrame(
            Rect{{kMoreButtonTextInset, ::top(label)},
                 {contentWidth - (kTableCellSmallMargin + kMoreButtonTextInset), ::height(label)}});
    }
}
