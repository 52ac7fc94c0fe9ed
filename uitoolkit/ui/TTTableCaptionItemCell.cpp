/*
 * Sizes and lays out three caption-item cells, each with the caption in the text label and the
 * text in the detail label. Each tableView measures the row height from the item's text, and its
 * layoutSubviews places the labels to match. The caption cell uses a fixed key column, the
 * right-caption cell keeps the platform value layout at the default height, and the subtext cell
 * stacks the caption under the text. All three skip setObject when handed the object they already
 * show.
 */
#include "uitoolkit/ui/TTTableCaptionItemCell.h"

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Rect;
using S = TTDefaultStyleSheet;

namespace {

// Width of the caption's key column.
constexpr float kKeyWidth = 75;
// Gap between the key column and the text.
constexpr float kKeySpacing = 12;

// Caption into the text label, text into the detail label.
void showCaptionAndText(platform::TableViewCell* cell, platform::Object* object) {
    // Any object that isn't a caption item blanks both labels.
    auto* item = dynamic_cast<TTTableCaptionItem*>(object);
    cell->textLabel()->setText(item ? item->caption() : std::string());
    cell->detailTextLabel()->setText(item ? item->text() : std::string());
}

} // namespace

// ---- caption

float TTTableCaptionItemCell::tableView(platform::TableView* tableView, platform::Object* object) {
    // Other objects get the base cell's height.
    auto* item = dynamic_cast<TTTableCaptionItem*>(object);
    if (!item) return TTTableViewCell::tableView(tableView, object);
    // The text wraps in whatever width is left after the paddings, key column, spacing and both
    // table margins. Example: with padding and margin of 10 each, a 320-wide table leaves 320 −
    // (20 + 75 + 12 + 20) = 193.
    float width = ::width(tableView) -
                  (2 * kTableCellHPadding + kKeyWidth + kKeySpacing + 2 * tableView->tableCellMargin());
    platform::Ref<platform::Font> font = ttCellFont(&S::tableSmallFont);
    platform::Size size = platform::sizeWithFont(item->text(), font.get(), {width, platform::kTextUnlimited},
                                                 platform::LineBreakModeWordWrap);
    return size.height + 2 * kTableCellVPadding;
}

bool TTTableCaptionItemCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    // The requested style is ignored; the value layout supplies both labels.
    if (!TTTableLinkedItemCell::initWithStyle(platform::TableViewCellStyle::Value2,
                                              std::move(reuseIdentifier)))
        return false;
    platform::Label* caption = textLabel();
    caption->setFont(ttCellFont(&S::tableTitleFont).get());
    caption->setTextColor(ttCellColor(&S::linkTextColor).get());
    caption->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    caption->setTextAlignment(platform::TextAlignmentRight);
    caption->setLineBreakMode(platform::LineBreakModeTailTruncation);
    caption->setNumberOfLines(1);
    // The caption stays on one line, shrinking or truncating at its tail.
    caption->setAdjustsFontSizeToFitWidth(true);
    platform::Label* text = detailTextLabel();
    text->setFont(ttCellFont(&S::tableSmallFont).get());
    text->setTextColor(ttCellColor(&S::textColor).get());
    text->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    text->setAdjustsFontSizeToFitWidth(true);
    text->setMinimumFontSize(8);
    text->setLineBreakMode(platform::LineBreakModeWordWrap);
    // Zero lines lets the text wrap without limit, matching the wrapped height that tableView
    // measures.
    text->setNumberOfLines(0);
    return true;
}

void TTTableCaptionItemCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    showCaptionAndText(this, object);
}

void TTTableCaptionItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    Rect content = contentView()->bounds();
    // The caption is one line tall at the top of the key column, or 0 high if it has no font.
    textLabel()->setFrame(Rect{{kTableCellHPadding, kTableCellVPadding},
                               {kKeyWidth, textLabel()->font() ? textLabel()->font()->ttLineHeight() : 0}});
    // The text starts after the key column and the spacing, and fills the rest of the content
    // between the paddings.
    float valueX = kTableCellHPadding + kKeyWidth + kKeySpacing;
    detailTextLabel()->setFrame(Rect{{valueX, kTableCellVPadding},
                                     {content.size.width - (2 * kTableCellHPadding + kKeyWidth + kKeySpacing),
                                      content.size.height - 2 * kTableCellVPadding}});
}

// ---- right caption

float TTTableRightCaptionItemCell::tableView(platform::TableView*, platform::Object*) {
    // Right-caption rows ignore the text's length.
    return ttkDefaultRowHeight;
}

bool TTTableRightCaptionItemCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    if (!TTTableLinkedItemCell::initWithStyle(platform::TableViewCellStyle::Value2,
                                              std::move(reuseIdentifier)))
        return false;
    // Only colors and wrapping are set here; the fonts stay those of the value layout.
    textLabel()->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    textLabel()->setLineBreakMode(platform::LineBreakModeWordWrap);
    textLabel()->setNumberOfLines(0);
    detailTextLabel()->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    return true;
}

void TTTableRightCaptionItemCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    showCaptionAndText(this, object);
}

// ---- subtext

float TTTableSubtextItemCell::tableView(platform::TableView* tableView, platform::Object* object) {
    auto* item = dynamic_cast<TTTableCaptionItem*>(object);
    if (!item) return TTTableViewCell::tableView(tableView, object);
    // The text height, measured truncated, and the wrapped caption height are stacked between the
    // top and bottom paddings.
    float width = ::width(tableView) - 2 * kTableCellHPadding;
    platform::Ref<platform::Font> textFont = ttCellFont(&S::tableFont);
    platform::Ref<platform::Font> captionFont = ttCellFont(&S::font);
    float textHeight = platform::sizeWithFont(item->text(), textFont.get(), {width, platform::kTextUnlimited},
                                              platform::LineBreakModeTailTruncation)
                           .height;
    float captionHeight =
        platform::sizeWithFont(item->caption(), captionFont.get(), {width, platform::kTextUnlimited},
                               platform::LineBreakModeWordWrap)
            .height;
    return 2 * kTableCellVPadding + textHeight + captionHeight;
}

bool TTTableSubtextItemCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    if (!TTTableLinkedItemCell::initWithStyle(platform::TableViewCellStyle::Value2,
                                              std::move(reuseIdentifier)))
        return false;
    platform::Label* text = detailTextLabel();
    text->setFont(ttCellFont(&S::tableFont).get());
    text->setTextColor(ttCellColor(&S::textColor).get());
    text->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    text->setAdjustsFontSizeToFitWidth(true);
    platform::Label* caption = textLabel();
    caption->setFont(ttCellFont(&S::font).get());
    caption->setTextColor(ttCellColor(&S::tableSubTextColor).get());
    caption->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    caption->setTextAlignment(platform::TextAlignmentLeft);
    // Keeps a wrapped caption anchored to its top.
    caption->setContentMode(platform::ViewContentMode::Top);
    caption->setLineBreakMode(platform::LineBreakModeWordWrap);
    caption->setNumberOfLines(0);
    return true;
}

void TTTableSubtextItemCell::setObject(platform::Object* object) {
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    showCaptionAndText(this, object);
}

void TTTableSubtextItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    platform::Label* text = detailTextLabel();
    platform::Label* caption = textLabel();
    float contentHeight = ::height(contentView());
    float contentWidth = ::width(contentView());
    if (caption->text().empty()) {
        // Uses the heights from the previous layout, before the text is resized. Example: content
        // 44, caption 0 and text 20 give a top of floor(22 − 10) = 12 and a left of 24.
        float h = ::height(caption) + ::height(text);
        setSize(text, text->sizeThatFits({}));
        setTop(text, std::floor(contentHeight / 2 - h / 2));
        // Twice the top, as the row has always been laid out.
        setLeft(text, ::top(text) * 2);
    } else {
        // With a caption, the text sits at the top-left padding and the caption starts right at
        // its bottom edge.
        setSize(text, text->sizeThatFits({}));
        setLeft(text, kTableCellHPadding);
        setTop(text, kTableCellVPadding);
        // The caption is measured with its own font and line breaking at the content width minus
        // the paddings.
        platform::Size captionSize = platform::sizeWithFont(
            caption->text(), caption->font(),
            {contentWidth - 2 * kTableCellHPadding, platform::kTextUnlimited}, caption->lineBreakMode());
        caption->setFrame(Rect{{kTableCellHPadding, bottom(text)}, captionSize});
    }
}
