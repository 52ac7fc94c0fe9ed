// Cells that show a view: a control beside its caption (the control cell) or a view filling the row (the
// flush cell). The object is an item carrying the view, or the view itself. Lengths are points. Main
// thread only.
#pragma once

#include "uitoolkit/ui/TTTableControlItem.h"
#include "uitoolkit/ui/TTTableViewCell.h"

class TTTableControlCell : public TTTableViewCell {
public:
    // The view's height; for a view 0 high, five text lines of a text view, one line and the margins of a
    // text field, else the height it fits. Never below a default row.
    static float tableView(platform::TableView* tableView, platform::Object* object);
    // A multi-line text view fills the row.
    static bool shouldSizeControlToFit(platform::View* view);
    // A text field draws its own inner padding.
    static bool shouldRespectControlPadding(platform::View* view);
    // A switch keeps its own size, at the right end.
    static bool shouldConsiderControlIntrinsicSize(platform::View* view);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    // The item when there is one, else the control.
    platform::Object* object() const override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;

    TTTableControlItem* item() const { return item_.get(); }
    platform::View* control() const { return control_.get(); }

private:
    platform::Ref<TTTableControlItem> item_;
    platform::Ref<platform::View> control_;
};

class TTTableFlushViewCell : public TTTableViewCell {
public:
    static float tableView(platform::TableView* tableView, platform::Object* object);

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;
    platform::Object* object() const override;
    void setObject(platform::Object* object) override;
    void layoutSubviews() override;

    TTTableViewItem* item() const { return item_.get(); }
    platform::View* view() const { return view_.get(); }

private:
    platform::Ref<TTTableViewItem> item_;
    platform::Ref<platform::View> view_;
};
