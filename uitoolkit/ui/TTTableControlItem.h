// Rows that hold a platform control or view with a caption. The control and the view are archived only
// when they can be archived; platform views cannot, so a restored item has none.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "uitoolkit/ui/TTTableItem.h"

class TTTableControlItem : public TTTableItem {
public:
    static platform::Ref<TTTableControlItem> itemWithCaption(const std::string& caption,
                                                             platform::Control* control);

    // The label on the left.
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }
    platform::Control* control() const { return control_.get(); }
    void setControl(platform::Control* control) { control_.reset(control); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string caption_;
    platform::Ref<platform::Control> control_;
};

class TTTableViewItem : public TTTableItem {
public:
    static platform::Ref<TTTableViewItem> itemWithCaption(const std::string& caption, platform::View* view);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }
    // Fills the row.
    platform::View* view() const { return view_.get(); }
    void setView(platform::View* view) { view_.reset(view); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string caption_;
    platform::Ref<platform::View> view_;
};
