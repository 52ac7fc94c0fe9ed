/*
 * Shows a TTTableMessageItem in a row of fixed height. setObject copies each set field into a
 * label or the picture view, and creates the title, timestamp and picture views only when an item
 * needs them. layoutSubviews then stacks title, caption and text from the top, with the picture at
 * the top left and the timestamp at the right of the title line. A label with empty text gets an
 * empty frame, and prepareForReuse clears the lazily made views so a reused cell does not keep the
 * previous row's title, time or picture.
 */
#include "uitoolkit/ui/TTTableMessageItemCell.h"

#include "platform/foundation/DateFormatting.h"
#include "platform/ui/Label.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Rect;
using S = TTDefaultStyleSheet;

namespace {

// The row height in points returned for every item, whatever its content.
constexpr float kMessageRowHeight = 90;
constexpr float kMessageImageSize = 34;

// A label without a font counts as zero high, so its frame collapses to no height.
float lineHeightOf(const platform::Label* label) {
    return label->font() ? label->font()->ttLineHeight() : 0;
}

} // namespace

float TTTableMessageItemCell::tableView(platform::TableView*, platform::Object*) {
    return kMessageRowHeight;
}

bool TTTableMessageItemCell::initWithStyle(platform::TableViewCellStyle, std::string reuseIdentifier) {
    // The style passed in is ignored: the cell is always built in the value style, whose text and
    // detail labels serve as the caption and the message text.
    if (!TTTableLinkedItemCell::initWithStyle(platform::TableViewCellStyle::Value2,
                                              std::move(reuseIdentifier)))
        return false;
    platform::Label* caption = textLabel();
    caption->setFont(ttCellFont(&S::font).get());
    caption->setTextColor(ttCellColor(&S::textColor).get());
    caption->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    caption->setTextAlignment(platform::TextAlignmentLeft);
    caption->setLineBreakMode(platform::LineBreakModeTailTruncation);
    // A long caption may shrink its font to fit before the tail is cut.
    caption->setAdjustsFontSizeToFitWidth(true);
    caption->setContentMode(platform::ViewContentMode::Left);
    platform::Label* text = detailTextLabel();
    text->setFont(ttCellFont(&S::font).get());
    text->setTextColor(ttCellColor(&S::tableSubTextColor).get());
    text->setHighlightedTextColor(ttCellColor(&S::highlightedTextColor).get());
    text->setTextAlignment(platform::TextAlignmentLeft);
    text->setLineBreakMode(platform::LineBreakModeTailTruncation);
    // layoutSubviews gives the text exactly this many line heights, so the line count and the
    // frame stay in step.
    text->setNumberOfLines(kTableMessageTextLineCount);
    text->setContentMode(platform::ViewContentMode::Left);
    return true;
}

// Made on first call and added to the content view; later calls return the same label, so a row
// without a title never has one.
platform::Label* TTTableMessageItemCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = platform::makeView<platform::Label>(Rect{});
        titleLabel_->setTextColor(platform::Color::blackColor().get());
        titleLabel_->setHighlightedTextColor(platform::Color::whiteColor().get());
        titleLabel_->setFont(ttCellFont(&S::tableFont).get());
        titleLabel_->setContentMode(platform::ViewContentMode::Left);
        contentView()->addSubview(titleLabel_.get());
    }
    return titleLabel_.get();
}

platform::Label* TTTableMessageItemCell::timestampLabel() {
    if (!timestampLabel_) {
        timestampLabel_ = platform::makeView<platform::Label>(Rect{});
        timestampLabel_->setFont(ttCellFont(&S::tableTimestampFont).get());
        timestampLabel_->setTextColor(ttCellColor(&S::timestampTextColor).get());
        timestampLabel_->setHighlightedTextColor(platform::Color::whiteColor().get());
        timestampLabel_->setContentMode(platform::ViewContentMode::Left);
        contentView()->addSubview(timestampLabel_.get());
    }
    return timestampLabel_.get();
}

TTImageView* TTTableMessageItemCell::imageView2() {
    if (!imageView2_) {
        imageView2_ = platform::makeView<TTImageView>(Rect{});
        contentView()->addSubview(imageView2_.get());
    }
    return imageView2_.get();
}

void TTTableMessageItemCell::setObject(platform::Object* object) {
    // Setting the same object again does nothing, and an object that is not a message item only
    // reaches the base cell.
    if (object == this->object()) return;
    TTTableLinkedItemCell::setObject(object);
    auto* item = dynamic_cast<TTTableMessageItem*>(object);
    if (!item) return;
    // An empty field leaves its label's current text untouched and creates no lazy view.
    if (!item->title().empty()) titleLabel()->setText(item->title());
    if (!item->caption().empty()) textLabel()->setText(item->caption());
    if (!item->text().empty()) detailTextLabel()->setText(item->text());
    if (item->timestamp()) timestampLabel()->setText(platform::formatShortTime(*item->timestamp()));
    if (!item->imageURL().empty()) imageView2()->setUrlPath(item->imageURL());
}

void TTTableMessageItemCell::layoutSubviews() {
    TTTableLinkedItemCell::layoutSubviews();
    // With no picture the text column starts at the standard margin. With a picture it starts
    // after a small margin, the 34-point picture and a second small margin.
    float left = kTableCellMargin;
    if (imageView2_) {
        imageView2_->setFrame(
            Rect{{kTableCellSmallMargin, kTableCellSmallMargin}, {kMessageImageSize, kMessageImageSize}});
        left = kTableCellSmallMargin + kMessageImageSize + kTableCellSmallMargin;
    }
    float width = ::width(contentView()) - left;
    float top = kTableCellSmallMargin;

    // Each label that shows sits below the one above it by that label's height; an absent or empty
    // label gets a zero frame and adds nothing to top.
    if (titleLabel_ && !titleLabel_->text().empty()) {
        titleLabel_->setFrame(Rect{{left, top}, {width, lineHeightOf(titleLabel_.get())}});
        top += ::height(titleLabel_.get());
    } else if (titleLabel_) {
        titleLabel_->setFrame(Rect{});
    }
    platform::Label* caption = textLabel();
    if (!caption->text().empty()) {
        caption->setFrame(Rect{{left, top}, {width, lineHeightOf(caption)}});
        top += ::height(caption);
    } else {
        caption->setFrame(Rect{});
    }
    platform::Label* text = detailTextLabel();
    if (!text->text().empty()) {
        // The height is the line height times the line count, so the frame holds that many lines
        // even when the text uses fewer.
        text->setFrame(Rect{{left, top}, {width, lineHeightOf(text) * kTableMessageTextLineCount}});
    } else {
        text->setFrame(Rect{});
    }
    if (timestampLabel_ && !timestampLabel_->text().empty()) {
        // Hidden while the delete confirmation is showing, and visible otherwise.
        timestampLabel_->setAlpha(showingDeleteConfirmation() ? 0 : 1);
        // Sized to fit its text, then right-aligned with a small margin from the content view's
        // edge.
        setSize(timestampLabel_.get(), timestampLabel_->sizeThatFits({}));
        setLeft(timestampLabel_.get(),
                ::width(contentView()) - (::width(timestampLabel_.get()) + kTableCellSmallMargin));
        // Aligned with the title's top, which the code above has already set, or with the top of
        // the content view when there is no title label.
        setTop(timestampLabel_.get(), titleLabel_ ? ::top(titleLabel_.get()) : 0);
        if (titleLabel_) {
            // The title is narrowed by the timestamp's width plus two small margins, so the two
            // never meet. With a small margin m, a 200-wide title beside a 50-wide timestamp
            // becomes 200 − (50 + 2m) wide. The title's frame is set afresh on each pass, so the
            // narrowing does not build up.
            setWidth(titleLabel_.get(), ::width(titleLabel_.get()) -
                                            (::width(timestampLabel_.get()) + 2 * kTableCellSmallMargin));
        }
    } else if (timestampLabel_) {
        timestampLabel_->setFrame(Rect{});
    }
}

void TTTableMessageItemCell::didMoveToSuperview() {
    TTTableLinkedItemCell::didMoveToSuperview();
    if (!superview()) return;
    // Only the lazily made views that exist take the cell's background colour, and only when the
    // cell has a superview.
    if (imageView2_) imageView2_->setBackgroundColor(backgroundColor());
    if (titleLabel_) titleLabel_->setBackgroundColor(backgroundColor());
    if (timestampLabel_) timestampLabel_->setBackgroundColor(backgroundColor());
}

void TTTableMessageItemCell::prepareForReuse() {
    TTTableLinkedItemCell::prepareForReuse();
    // Clears the picture and the texts; with empty texts the next layout gives these views zero
    // frames.
    if (imageView2_) imageView2_->unsetImage();
    if (titleLabel_) titleLabel_->setText({});
    if (timestampLabel_) timestampLabel_->setText({});
}
