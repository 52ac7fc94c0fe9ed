/*
 * Sizes and fills table cells that show a styled document through a TTStyledTextLabel, one cell
 * for a bare TTStyledText and one for a TTTableStyledTextItem. The static tableView methods give
 * the text its default font and lay it out at the width the row will give it, so the height they
 * answer is the laid-out height. The cells then hand the same object to their label in setObject
 * and size the label to the content view in layoutSubviews. The height pass and the cell's layout
 * must agree on the width for the text to fit its row.
 */
#include "uitoolkit/ui/TTStyledTextTableCell.h"

#include "uitoolkit/ui/TTViewAdditions.h"

namespace {

// Room for the disclosure mark of a row with a URL.
constexpr float kDisclosureIndicatorWidth = 23;

// Sets the default cell font only when the text has none, so a font chosen by the caller is kept.
void giveDefaultFont(TTStyledText* text) {
    if (!text->font()) text->setFont(ttCellFont(&TTDefaultStyleSheet::font).get());
}

} // namespace

// ---- a bare document

float TTStyledTextTableCell::tableView(platform::TableView* tableView, platform::Object* object) {
    // Any other object falls back to the base cell's height.
    auto* text = dynamic_cast<TTStyledText*>(object);
    if (!text) return TTTableViewCell::tableView(tableView, object);
    giveDefaultFont(text);
    // For example, a 320 point table with a 10 point cell margin lays the text out at 300 points,
    // and its height at that width is the row's height.
    text->setWidth(::width(tableView) - 2 * tableView->tableCellMargin());
    return text->height();
}

bool TTStyledTextTableCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableViewCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // The label starts at the content view's bounds and is refitted to them on each layout.
    label_ = platform::makeView<TTStyledTextLabel>(contentView()->bounds());
    label_->setContentMode(platform::ViewContentMode::Left);
    contentView()->addSubview(label_.get());
    return true;
}

void TTStyledTextTableCell::setObject(platform::Object* object) {
    // object() is the label's text, so handing the same document again does nothing; an object
    // that is not a document clears the label.
    if (object == this->object()) return;
    label_->setText(dynamic_cast<TTStyledText*>(object));
}

void TTStyledTextTableCell::layoutSubviews() {
    TTTableViewCell::layoutSubviews();
    label_->setFrame(contentView()->bounds());
}

void TTStyledTextTableCell::didMoveToSuperview() {
    TTTableViewCell::didMoveToSuperview();
    // The label takes the cell's background colour once the cell is in a view; removal skips this.
    if (superview()) label_->setBackgroundColor(backgroundColor());
}

// ---- an item

float TTStyledTextTableItemCell::tableView(platform::TableView* tableView, platform::Object* object) {
    // An item without a text falls back to the base cell's height.
    auto* item = dynamic_cast<TTTableStyledTextItem*>(object);
    if (!item || !item->text()) return TTTableViewCell::tableView(tableView, object);
    TTStyledText* text = item->text();
    giveDefaultFont(text);
    const platform::EdgeInsets& padding = item->padding();
    // For example, a 10 point margin, 5 points of padding on each side and a URL leave 320 - (20 +
    // 10 + 23) = 267 points for the text.
    float room = 2 * tableView->tableCellMargin() + padding.left + padding.right;
    if (!item->URL().empty()) room += kDisclosureIndicatorWidth;
    text->setWidth(::width(tableView) - room);
    // Only the vertical padding is added back; the horizontal padding was taken out of the width
    // above.
    return text->height() + padding.top + padding.bottom;
}

bool TTStyledTextTableItemCell::initWithStyle(platform::TableViewCellStyle style,
                                              std::string reuseIdentifier) {
    if (!TTTableLinkedItemCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    label_ = platform::makeView<TTStyledTextLabel>(contentView()->bounds());
    label_->setContentMode(platform::ViewContentMode::Left);
    contentView()->addSubview(label_.get());
    return true;
}

void TTStyledTextTableItemCell::setObject(platform::Object* object) {
    // The same item again does nothing; another item also passes through the linked item cell, and
    // its padding becomes the label's inset.
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableStyledTextItem*>(object);
    label_->setText(item ? item->text() : nullptr);
    label_->setContentInset(item ? item->padding() : platform::EdgeInsets{});
    setNeedsLayout();
}

void TTStyledTextTableItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    platform::Rect frame = contentView()->bounds();
    // The label is moved by the item's top and left margin; its size stays the content view's.
    if (auto* item = dynamic_cast<TTTableStyledTextItem*>(object())) {
        frame.origin.x += item->margin().left;
        frame.origin.y += item->margin().top;
    }
    label_->setFrame(frame);
}

void TTStyledTextTableItemCell::didMoveToSuperview() {
    TTTableLinkedItemCell::didMoveToSuperview();
    if (superview()) label_->setBackgroundColor(backgroundColor());
}
