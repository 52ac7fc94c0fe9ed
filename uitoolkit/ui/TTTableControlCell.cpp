/*
 * Lays out a row holding a control beside its caption, or a view filling the row. The object may
 * be an item carrying the view or the view itself, and setObject swaps the content view's subview
 * to match. The three static tests choose how a view is sized: text views and editors fill the
 * row, text fields keep their own padding, and switches keep their own width. tableView uses the
 * same tests to estimate the height of a view that has none yet.
 */
#include "uitoolkit/ui/TTTableControlCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTTextEditor.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Rect;

namespace {

// Inset of the control from the row's left and, unless it is a text field, its right.
constexpr float kControlPadding = 8;
// Lines of text a text view gets when it has no height.
constexpr float kMultilineLines = 5;

// The font of a view that edits text, or null.
platform::Font* textFontOf(platform::View* view) {
    // Checked in this order; a view of none of these kinds has no font.
    if (auto* textView = dynamic_cast<platform::TextView*>(view)) return textView->font();
    if (auto* editor = dynamic_cast<TTTextEditor*>(view)) return editor->font();
    if (auto* field = dynamic_cast<platform::TextField*>(view)) return field->font();
    return nullptr;
}

// No font gives 0, so the height then falls to the default row.
float lineHeight(platform::Font* font) {
    return font ? font->ttLineHeight() : 0;
}

} // namespace

// ---- control

bool TTTableControlCell::shouldSizeControlToFit(platform::View* view) {
    return dynamic_cast<platform::TextView*>(view) || dynamic_cast<TTTextEditor*>(view);
}

bool TTTableControlCell::shouldRespectControlPadding(platform::View* view) {
    return dynamic_cast<platform::TextField*>(view) != nullptr;
}

bool TTTableControlCell::shouldConsiderControlIntrinsicSize(platform::View* view) {
    return dynamic_cast<platform::Switch*>(view) != nullptr;
}

float TTTableControlCell::tableView(platform::TableView*, platform::Object* object) {
    platform::View* view = dynamic_cast<platform::View*>(object);
    // An item's control replaces the item as the view to measure.
    if (auto* item = dynamic_cast<TTTableControlItem*>(object)) view = item->control();
    if (!view) return ttkDefaultRowHeight;
    float height = ::height(view);
    // Only views still 0 high get an estimate. Example: a text view with an 18-point line height
    // gets 5 × 18 = 90.
    if (height == 0) {
        if (shouldSizeControlToFit(view)) {
            height = kMultilineLines * lineHeight(textFontOf(view));
        } else if (shouldRespectControlPadding(view)) {
            height = lineHeight(textFontOf(view)) + 2 * kTableCellSmallMargin;
        } else {
            // Sizing to fit changes the view's own frame as well as giving its height.
            view->sizeToFit();
            height = ::height(view);
        }
    }
    // A shorter control still gets a full default row.
    return std::max(height, ttkDefaultRowHeight);
}

bool TTTableControlCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableViewCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return true;
}

platform::Object* TTTableControlCell::object() const {
    return item_ ? static_cast<platform::Object*>(item_.get()) : control_.get();
}

void TTTableControlCell::setObject(platform::Object* object) {
    // Handing over the current object, or null while empty, changes nothing.
    if (object && (object == control_.get() || object == item_.get())) return;
    if (!object && !control_ && !item_) return;
    // The old control leaves the reused cell before the new one is added.
    if (control_) control_->removeFromSuperview();
    control_ = nullptr;
    item_ = nullptr;
    if (auto* item = dynamic_cast<TTTableControlItem*>(object)) {
        item_.reset(item);
        control_.reset(item->control());
    } else if (auto* view = dynamic_cast<platform::View*>(object)) {
        control_.reset(view);
    }
    // Only an item carries a caption; a bare view clears it.
    textLabel()->setText(item_ ? item_->caption() : std::string());
    if (control_) {
        control_->setBackgroundColor(platform::Color::clearColor().get());
        contentView()->addSubview(control_.get());
    }
}

void TTTableControlCell::layoutSubviews() {
    TTTableViewCell::layoutSubviews();
    if (!control_) return;
    Rect content = contentView()->bounds();
    // Text views and editors fill the content, inset 2 on each side and half a spacing top and
    // bottom.
    if (shouldSizeControlToFit(control_.get())) {
        control_->setFrame(Rect{{content.origin.x + 2, content.origin.y + kTableCellSpacing / 2},
                                {content.size.width - 4, content.size.height - kTableCellSpacing}});
        return;
    }
    float x = kControlPadding;
    // Example: in 300-wide content a text field gets 292 and any other control 284, and a caption
    // 60 wide then moves x to 8 + 60 + spacing.
    float width = content.size.width - kControlPadding;
    if (!shouldRespectControlPadding(control_.get())) width -= kControlPadding;
    if (!textLabel()->text().empty()) {
        float captionWidth = textLabel()->sizeThatFits({}).width + kTableCellSpacing;
        x += captionWidth;
        width -= captionWidth;
    }
    // A control still 0 high sizes itself before it is centred.
    if (::height(control_.get()) == 0) control_->sizeToFit();
    // Shifts a switch right by the room its own width leaves.
    if (shouldConsiderControlIntrinsicSize(control_.get())) x += width - ::width(control_.get());
    contentView()->addSubview(control_.get());
    float controlHeight = ::height(control_.get());
    // Centred vertically, rounded down to a whole point.
    control_->setFrame(
        Rect{{x, std::floor(content.size.height / 2 - controlHeight / 2)}, {width, controlHeight}});
}

// ---- flush view

float TTTableFlushViewCell::tableView(platform::TableView*, platform::Object*) {
    // Flush rows always take the default height.
    return ttkDefaultRowHeight;
}

bool TTTableFlushViewCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableViewCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return true;
}

platform::Object* TTTableFlushViewCell::object() const {
    return item_ ? static_cast<platform::Object*>(item_.get()) : view_.get();
}

void TTTableFlushViewCell::setObject(platform::Object* object) {
    // Same replacement rules as the control cell, with a view item in place of a control item.
    if (object && (object == view_.get() || object == item_.get())) return;
    if (!object && !view_ && !item_) return;
    if (view_) view_->removeFromSuperview();
    view_ = nullptr;
    item_ = nullptr;
    if (auto* item = dynamic_cast<TTTableViewItem*>(object)) {
        item_.reset(item);
        view_.reset(item->view());
    } else if (auto* view = dynamic_cast<platform::View*>(object)) {
        view_.reset(view);
    }
    if (view_) contentView()->addSubview(view_.get());
}

void TTTableFlushViewCell::layoutSubviews() {
    TTTableViewCell::layoutSubviews();
    // The view always covers the whole content area.
    if (view_) view_->setFrame(contentView()->bounds());
}
