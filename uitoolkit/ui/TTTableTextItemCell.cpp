/*
 * Measures, fills and lays out the text and image item cells. The static tableView functions
 * compute a row height from the item before any cell exists, measuring its text at the width the
 * table leaves. setObject then styles one reused label by the item's dynamic class, and
 * layoutSubviews places the label and, for image items, the picture view. Image rows measure with
 * measuringImage, so a picture already in the shared URL cache, or else the item's default image,
 * sets the size, and a 50-point square is assumed for a URL with neither. The image cell makes its
 * picture view in initWithStyle, so every later method uses it without a null check.
 */
#include "uitoolkit/ui/TTTableTextItemCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTImageStyle.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Rect;
using platform::Ref;

namespace {

// Cap on measured text height, so a very long text makes a row of at most 2000 plus padding.
constexpr float kMaxLabelHeight = 2000;
// Gap between picture and text; also added to the picture width when measuring.
constexpr float kImageSpacing = 12;
// Side of the square assumed for a URL with no cached or default image.
constexpr float kDefaultImageSize = 50;

// Shrinks each side by dx and dy: a 320x44 rect inset by 10 and 5 becomes origin (10, 5), size
// 300x34.
Rect insetRect(Rect rect, float dx, float dy) {
    return Rect{{rect.origin.x + dx, rect.origin.y + dy},
                {rect.size.width - 2 * dx, rect.size.height - 2 * dy}};
}

// The picture an image item measures with: the cached image of its URL, else its default image.
Ref<platform::Image> measuringImage(TTTableImageItem* item) {
    // An empty URL skips the cache; a cache miss falls through to the default image, which may be
    // null.
    if (!item->imageURL().empty()) {
        if (Ref<platform::Image> cached = TTURLCache::sharedCache()->imageForURL(item->imageURL()))
            return cached;
    }
    return Ref<platform::Image>(item->defaultImage());
}

TTImageStyle* imageStyleOf(TTTableImageItem* item) {
    // Null when the item has no style or its style yields no TTImageStyle.
    return item->imageStyle() ? item->imageStyle()->firstStyleOfClass<TTImageStyle>() : nullptr;
}

} // namespace

// ---- text

Ref<platform::Font> TTTableTextItemCell::textFontForItem(TTTableTextItem* item) {
    // Long and gray items are measured in the plain font that setObject also gives them.
    if (dynamic_cast<TTTableLongTextItem*>(item) || dynamic_cast<TTTableGrayTextItem*>(item))
        return ttCellFont(&TTDefaultStyleSheet::font);
    return ttCellFont(&TTDefaultStyleSheet::tableFont);
}

float TTTableTextItemCell::tableView(platform::TableView* tableView, platform::Object* object) {
    auto* item = dynamic_cast<TTTableTextItem*>(object);
    // Non-text objects fall back to the base cell's height.
    if (!item) return TTTableViewCell::tableView(tableView, object);
    // Room for the text: the table width less padding and cell margin on both sides.
    float width = ::width(tableView) - (2 * kTableCellHPadding + 2 * tableView->tableCellMargin());
    Ref<platform::Font> font = textFontForItem(item);
    platform::Size size = platform::sizeWithFont(item->text(), font.get(), {width, platform::kTextUnlimited},
                                                 platform::LineBreakModeTailTruncation);
    // Example: text measuring 60 with vertical padding 10 gives 80; text measuring 2500 is capped
    // and gives 2020.
    return std::min(size.height, kMaxLabelHeight) + 2 * kTableCellVPadding;
}

bool TTTableTextItemCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableLinkedItemCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    platform::Label* label = textLabel();
    label->setHighlightedTextColor(ttCellColor(&TTDefaultStyleSheet::highlightedTextColor).get());
    label->setLineBreakMode(platform::LineBreakModeWordWrap);
    // Zero lines with word wrap lets the label use the full measured height.
    label->setNumberOfLines(0);
    return true;
}

void TTTableTextItemCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableTextItem*>(object);
    platform::Label* label = textLabel();
    // A null or non-text object blanks the label and keeps the default table font, text colour and
    // left alignment.
    label->setText(item ? item->text() : std::string());
    using S = TTDefaultStyleSheet;
    auto(S::*font)() = &S::tableFont;
    auto(S::*color)() = &S::textColor;
    platform::TextAlignment alignment = platform::TextAlignmentLeft;
    // Checked in order, and the first matching class wins; font, colour and alignment are set on
    // every call, so none carries over from a previous object.
    if (dynamic_cast<TTTableButton*>(item)) {
        font = &S::tableButtonFont;
        color = &S::linkTextColor;
        alignment = platform::TextAlignmentCenter;
        setAccessoryType(platform::TableViewCellAccessoryType::None);
        setSelectionStyle(ttCellSelectionStyle());
    } else if (dynamic_cast<TTTableLink*>(item)) {
        color = &S::linkTextColor;
    } else if (dynamic_cast<TTTableSummaryItem*>(item)) {
        font = &S::tableSummaryFont;
        color = &S::tableSubTextColor;
        alignment = platform::TextAlignmentCenter;
    } else if (dynamic_cast<TTTableLongTextItem*>(item)) {
        font = &S::font;
    } else if (dynamic_cast<TTTableGrayTextItem*>(item)) {
        font = &S::font;
        color = &S::tableSubTextColor;
    }
    label->setFont(ttCellFont(font).get());
    label->setTextColor(ttCellColor(color).get());
    label->setTextAlignment(alignment);
}

void TTTableTextItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    textLabel()->setFrame(insetRect(contentView()->bounds(), kTableCellHPadding, kTableCellVPadding));
}

// ---- image

float TTTableImageItemCell::tableView(platform::TableView* tableView, platform::Object* object) {
    auto* item = dynamic_cast<TTTableImageItem*>(object);
    // Non-image objects are measured as plain text.
    if (!item) return TTTableTextItemCell::tableView(tableView, object);
    Ref<platform::Image> image = measuringImage(item);
    float imageWidth = 0, imageHeight = 0;
    TTImageStyle* style = imageStyleOf(item);
    // Precedence: a style size that is not 0x0, then the measuring image, then a 50-point square
    // if a URL is set, else no picture. Example: no style and a cached 40x30 image give imageWidth
    // 52 and imageHeight 30.
    if (style && !(style->size().width == 0 && style->size().height == 0)) {
        imageWidth = style->size().width + kImageSpacing;
        imageHeight = style->size().height;
    } else if (image) {
        imageWidth = image->size().width + kImageSpacing;
        imageHeight = image->size().height;
    } else if (!item->imageURL().empty()) {
        imageWidth = kDefaultImageSize + kImageSpacing;
        imageHeight = kDefaultImageSize;
    }
    // The text gets what is left after the picture and padding.
    float maxWidth = ::width(tableView) - (imageWidth + 2 * kTableCellHPadding + 2 * kTableCellMargin);
    Ref<platform::Font> font = ttCellFont(&TTDefaultStyleSheet::tableSmallFont);
    platform::Size size =
        platform::sizeWithFont(item->text(), font.get(), {maxWidth, platform::kTextUnlimited},
                               platform::LineBreakModeTailTruncation);
    // The row fits the taller of text and picture: text 18, picture 30 and padding 10 give 50.
    return std::max(size.height, imageHeight) + 2 * kTableCellVPadding;
}

bool TTTableImageItemCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableTextItemCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    // Made here rather than lazily, so setObject and layoutSubviews use it without checks.
    imageView2_ = platform::makeView<TTImageView>(Rect{});
    contentView()->addSubview(imageView2_.get());
    return true;
}

void TTTableImageItemCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableTextItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableImageItem*>(object);
    // A null object clears the style, default image and URL on the reused view.
    imageView2_->setStyle(item ? item->imageStyle() : nullptr);
    imageView2_->setDefaultImage(item ? item->defaultImage() : nullptr);
    imageView2_->setUrlPath(item ? item->imageURL() : std::string());
    platform::Label* label = textLabel();
    // Right-image rows centre small text and drop the accessory; all others get the left-aligned
    // table font, overriding what TTTableTextItemCell::setObject chose.
    if (dynamic_cast<TTTableRightImageItem*>(item)) {
        label->setFont(ttCellFont(&TTDefaultStyleSheet::tableSmallFont).get());
        label->setTextAlignment(platform::TextAlignmentCenter);
        setAccessoryType(platform::TableViewCellAccessoryType::None);
    } else {
        label->setFont(ttCellFont(&TTDefaultStyleSheet::tableFont).get());
        label->setTextAlignment(platform::TextAlignmentLeft);
    }
}

void TTTableImageItemCell::layoutSubviews() {
    TTTableTextItemCell::layoutSubviews();
    auto* item = dynamic_cast<TTTableImageItem*>(object());
    Rect content = contentView()->bounds();
    Ref<platform::Image> image = item ? measuringImage(item) : nullptr;
    platform::Size imageSize = image ? image->size() : platform::Size{};
    // The same fallback as the height: 50x50 for a URL with no cached or default image.
    if (!image && item && !item->imageURL().empty()) imageSize = {kDefaultImageSize, kDefaultImageSize};
    float cellHeight = ::height(this);

    // Decided by the view's URL, not by the image, so an item with only a default image lays out
    // as text only.
    if (imageView2_->urlPath().empty()) {
        textLabel()->setFrame(insetRect(content, kTableCellHPadding, kTableCellVPadding));
        imageView2_->setFrame(Rect{});
    } else if (dynamic_cast<TTTableRightImageItem*>(item)) {
        // The text leaves room at the right for the picture and a gap; the picture follows the
        // text's right edge, centred on the cell's height.
        textLabel()->setFrame(
            Rect{{kTableCellHPadding, kTableCellVPadding},
                 {content.size.width - (imageSize.width + 2 * kTableCellHPadding + kImageSpacing),
                  content.size.height - 2 * kTableCellVPadding}});
        imageView2_->setFrame(
            Rect{{right(textLabel()) + kImageSpacing, std::floor(cellHeight / 2 - imageSize.height / 2)},
                 imageSize});
    } else {
        // A style sets the content mode, clipping and a clear background, and its non-zero
        // dimensions override the image's: a 40x30 image with a 0x60 style gives 40x60.
        if (TTImageStyle* style = item ? imageStyleOf(item) : nullptr) {
            imageView2_->setContentMode(style->contentMode());
            imageView2_->setClipsToBounds(true);
            imageView2_->setBackgroundColor(platform::Color::clearColor().get());
            if (style->size().width) imageSize.width = style->size().width;
            if (style->size().height) imageSize.height = style->size().height;
        }
        imageView2_->setFrame(
            Rect{{kTableCellHPadding, std::floor(cellHeight / 2 - imageSize.height / 2)}, imageSize});
        // The text starts after padding, picture and gap: 10 + 50 + 12 = 72 for a 50-wide picture
        // with padding 10.
        float textX = kTableCellHPadding + imageSize.width + kImageSpacing;
        textLabel()->setFrame(Rect{{textX, kTableCellVPadding},
                                   {content.size.width - (kTableCellHPadding + textX),
                                    content.size.height - 2 * kTableCellVPadding}});
    }
}

void TTTableImageItemCell::didMoveToSuperview() {
    TTTableTextItemCell::didMoveToSuperview();
    // Once in a superview, the picture view takes the cell's background colour; a style applied in
    // layout later makes it clear.
    if (superview()) imageView2_->setBackgroundColor(backgroundColor());
}
