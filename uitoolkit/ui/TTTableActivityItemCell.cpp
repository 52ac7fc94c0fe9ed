/*
 * Shows an activity item as a gray spinner and the item's text filling the row, always at the
 * default row height.
 */
#include "uitoolkit/ui/TTTableActivityItemCell.h"

#include "uitoolkit/ui/TTScreenMetrics.h"

float TTTableActivityItemCell::tableView(platform::TableView*, platform::Object*) {
    return ttkDefaultRowHeight;
}

bool TTTableActivityItemCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableViewCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    activityLabel_ = platform::make<TTActivityLabel>();
    // A failed label init fails the cell before the label is added.
    if (!activityLabel_->initWithStyle(TTActivityLabelStyleGray)) return false;
    contentView()->addSubview(activityLabel_.get());
    setAccessoryType(platform::TableViewCellAccessoryType::None);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return true;
}

void TTTableActivityItemCell::setObject(platform::Object* object) {
    // A non-activity object leaves no item and an empty label.
    if (object == item_.get()) return;
    item_.reset(dynamic_cast<TTTableActivityItem*>(object));
    activityLabel_->setText(item_ ? item_->text() : std::string());
}

void TTTableActivityItemCell::layoutSubviews() {
    TTTableViewCell::layoutSubviews();
    platform::Rect bounds = contentView()->bounds();
    auto* table = dynamic_cast<platform::TableView*>(superview());
    // Only a table superview with a non-plain style widens the label. Example: bounds 300×44
    // become (−1, −1, 302, 46).
    if (table && table->style() != platform::TableViewStyle::Plain) {
        bounds = platform::Rect{{bounds.origin.x - 1, bounds.origin.y - 1},
                                {bounds.size.width + 2, bounds.size.height + 2}};
    }
    activityLabel_->setFrame(bounds);
}
