// The cell for an activity item: an activity label (a spinner and the item's text) filling the row.
// Lengths are points. Main thread only.
#pragma once

#include "platform/foundation/RunLoop.h" // the activity label holds a timer
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTTableActivityItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableActivityItemCell : public TTTableViewCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    platform::Object* object() const override { return item_.get(); }
    void setObject(platform::Object* object) override;
    // In a grouped table the label reaches 1 point past the content on every side, over its border.
    void layoutSubviews() override;

    TTActivityLabel* activityLabel() const { return activityLabel_.get(); }

private:
    platform::Ref<TTTableActivityItem> item_;
    platform::Ref<TTActivityLabel> activityLabel_;
};
