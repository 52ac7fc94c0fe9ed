/*
 * Builds a table row view. initWithStyle creates a content view that fills the cell and places an
 * image view, a text label and, in every style but Default, a detail label inside it. Selection
 * and highlight changes go through updateLabels, which turns the labels' highlighted text white
 * and asks for a redraw. drawRect then paints the selection gradient, the bottom separator and the
 * accessory stroke. layoutSubviews narrows the content view by the accessory strip and one
 * separator point, then places the image and labels by style. initWithStyle must run before layout
 * or drawing, because those dereference the views it creates.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace platform {

namespace {
// Also the margin kept to the right of the text, and the gap after an image.
constexpr float kInset = 10;          // text from the cell's left edge
constexpr float kAccessoryWidth = 30; // room the accessory takes at the right end
} // namespace

TableViewCell::TableViewCell() = default;
TableViewCell::~TableViewCell() = default;

// Goes through the default style so that the content view and labels exist before the caller's
// frame replaces the 320 x 44 one.
bool TableViewCell::initWithFrame(Rect frame) {
    if (!initWithStyle(TableViewCellStyle::Default, {})) return false;
    setFrame(frame);
    return true;
}

bool TableViewCell::initWithStyle(TableViewCellStyle style, std::string reuseIdentifier) {
    // The content view is created from these bounds, so the cell's frame has to be set before it
    // is made.
    if (!View::initWithFrame(Rect{{0, 0}, {320, kDefaultHeight}})) return false;
    style_ = style;
    reuseIdentifier_ = std::move(reuseIdentifier);
    setBackgroundColor(Color::whiteColor().get());
    setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    // Fills the whole cell at first; layoutSubviews later narrows it by the accessory strip and
    // the separator point.
    contentView_ = makeView<View>(bounds());
    contentView_->setOpaque(false);
    contentView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(contentView_.get());
    imageView_ = makeView<ImageView>(Rect{});
    contentView_->addSubview(imageView_.get());
    textLabel_ = makeView<Label>(Rect{});
    textLabel_->setFont(Font::boldSystemFontOfSize(style == TableViewCellStyle::Subtitle ? 18 : 20).get());
    textLabel_->setLineBreakMode(LineBreakModeTailTruncation);
    contentView_->addSubview(textLabel_.get());
    // Only non-default styles get a detail label; layoutSubviews reads it only in the styles that
    // create it, and updateLabels checks it for null.
    if (style != TableViewCellStyle::Default) {
        detailTextLabel_ = makeView<Label>(Rect{});
        detailTextLabel_->setFont(Font::systemFontOfSize(14).get());
        detailTextLabel_->setTextColor(Color::colorWithWhite(0.5f, 1).get());
        detailTextLabel_->setLineBreakMode(LineBreakModeTailTruncation);
        // Value1 right-aligns the detail inside its right half; Value2 keeps the label's own
        // alignment.
        if (style == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(TextAlignmentRight);
        contentView_->addSubview(detailTextLabel_.get());
    }
    return true;
}

// The accessory changes both the content width and what is drawn, so both layout and display are
// invalidated.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    setNeedsDisplay();
}

// The animated flag is ignored; an unchanged value returns early so no redundant redraw is
// requested.
void TableViewCell::setSelected(bool selected, bool) {
    if (selected == selected_) return;
    selected_ = selected;
    updateLabels();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLabels();
}

void TableViewCell::updateLabels() {
    // A selection style of None keeps the text unlit even when the cell is selected; drawRect uses
    // the same test so the text and the gradient agree.
    bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    textLabel_->setHighlightedTextColor(Color::whiteColor().get());
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_) {
        detailTextLabel_->setHighlightedTextColor(Color::whiteColor().get());
        detailTextLabel_->setHighlighted(lit);
    }
    setNeedsDisplay();
}

// Goes through the setters so the labels drop their highlighted colour; the delete flag has no
// side effects and is cleared directly.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    showingDeleteConfirmation_ = false;
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    // Example: a 320-wide cell with any accessory gives right = 290, and the content frame becomes
    // 290 x 43.
    float right = rectMaxX(b) - (accessoryType_ == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth);
    // The bottom point stays outside the content view for the separator that drawRect fills.
    contentView_->setFrame(Rect{b.origin, {right - b.origin.x, b.size.height - 1}});
    Rect content = contentView_->bounds();
    float x = kInset;
    if (Image* image = imageView_->image()) {
        Size s = image->size();
        // The image keeps its own size at the left edge, centred vertically: a 30-high image in 43
        // points of content gets y = round(6.5) = 7, and the text then starts at 30 + 10 = 40.
        imageView_->setFrame(Rect{{0, std::round((content.size.height - s.height) / 2)}, s});
        x = s.width + kInset;
    } else {
        imageView_->setFrame(Rect{});
    }
    // Clamped so a narrow cell gives labels zero width rather than a negative one; for example 290
    // − 10 − 10 = 270.
    float width = std::max(0.0f, content.size.width - x - kInset);
    float textHeight = textLabel_->font()->lineHeight();
    switch (style_) {
    case TableViewCellStyle::Subtitle: {
        float detailHeight = detailTextLabel_->font()->lineHeight();
        // Centres the two stacked lines together: with line heights 22 and 17 in 43 points, top =
        // 2 and the detail starts at 24.
        float top = std::round((content.size.height - textHeight - detailHeight) / 2);
        textLabel_->setFrame(Rect{{x, top}, {width, textHeight}});
        detailTextLabel_->setFrame(Rect{{x, top + textHeight}, {width, detailHeight}});
        break;
    }
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2: {
        // Splits the text width in halves: 270 gives 135 for the text label and 135 for the
        // detail, which starts at x + 135.
        float half = std::round(width / 2);
        textLabel_->setFrame(
            Rect{{x, std::round((content.size.height - textHeight) / 2)}, {half, textHeight}});
        float detailHeight = detailTextLabel_->font()->lineHeight();
        detailTextLabel_->setFrame(Rect{{x + half, std::round((content.size.height - detailHeight) / 2)},
                                        {width - half, detailHeight}});
        break;
    }
    case TableViewCellStyle::Default:
        textLabel_->setFrame(
            Rect{{x, std::round((content.size.height - textHeight) / 2)}, {width, textHeight}});
        break;
    }
}

void TableViewCell::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    Rect b = bounds();
    // The same lit test as updateLabels.
    bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (lit) {
        bool blue = selectionStyle_ == TableViewCellSelectionStyle::Blue;
        // Saving and restoring the state keeps the clip from limiting the separator and accessory
        // drawn afterwards.
        gc->saveGState();
        gc->clipToRect(b);
        gc->drawLinearGradient(
            {blue ? Color::colorWithRed(0.02f, 0.55f, 0.96f, 1) : Color::colorWithWhite(0.6f, 1),
             blue ? Color::colorWithRed(0.0f, 0.37f, 0.89f, 1) : Color::colorWithWhite(0.45f, 1)},
            {}, b.origin, Point{b.origin.x, rectMaxY(b)});
        gc->restoreGState();
    }
    // The separator along the bottom, unless the table has none.
    auto* table = dynamic_cast<TableView*>(superview());
    // A cell whose superview is not a TableView still draws the separator, in the fallback grey.
    if (!table || table->separatorStyle() != TableViewCellSeparatorStyle::None) {
        if (table && table->separatorColor())
            gc->setFillColor(table->separatorColor());
        else
            gc->setFillColor(0.88f, 0.88f, 0.88f, 1);
        // A 1-point strip along the bottom edge, in the row left free by the content view.
        gc->fillRect(Rect{{b.origin.x, rectMaxY(b) - 1}, {b.size.width, 1}});
    }
    if (accessoryType_ == TableViewCellAccessoryType::None) return;
    // Centred in the 30-point accessory strip: a 320-wide cell gives cx = 305.
    float cx = rectMaxX(b) - kAccessoryWidth / 2, cy = rectMidY(b);
    gc->setLineWidth(3);
    // A lit cell strokes in white so the accessory shows on the gradient.
    if (lit)
        gc->setStrokeColor(1, 1, 1, 1);
    else if (accessoryType_ == TableViewCellAccessoryType::Checkmark)
        gc->setStrokeColor(0.2f, 0.33f, 0.53f, 1);
    else
        gc->setStrokeColor(0.5f, 0.5f, 0.5f, 1);
    gc->beginPath();
    // Only Checkmark draws a tick; every other accessory type reaching here draws the same
    // chevron.
    if (accessoryType_ == TableViewCellAccessoryType::Checkmark) {
        gc->moveToPoint(cx - 7, cy);
        gc->addLineToPoint(cx - 2, cy + 6);
        gc->addLineToPoint(cx + 7, cy - 7);
    } else {
        gc->moveToPoint(cx - 3, cy - 6);
        gc->addLineToPoint(cx + 3, cy);
        gc->addLineToPoint(cx - 3, cy + 6);
    }
    gc->strokePath();
}

} // namespace platform
