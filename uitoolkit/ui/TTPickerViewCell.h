// A picked object shown as a small styled token in a picker field: its label, and a selected look while it
// waits to be deleted. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "uitoolkit/ui/TTView.h"

class TTPickerViewCell : public TTView {
public:
    static constexpr float kMaxWidth = 250; // points

    bool initWithFrame(platform::Rect frame) override;

    const platform::Value& object() const { return object_; }
    void setObject(platform::Value object) { object_ = std::move(object); }
    const std::string& label() const { return labelView_->text(); }
    void setLabel(std::string label);
    platform::Font* font() const { return labelView_->font(); }
    void setFont(platform::Font* font);
    platform::Label* labelView() const { return labelView_.get(); }
    bool selected() const { return selected_; }
    // Also takes the style sheet's "pickerCell:" for the selected or the normal state as its style.
    void setSelected(bool selected);

    // The label's text size plus 8 points each side (at most kMaxWidth wide) and 3 above and below.
    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;

private:
    platform::Value object_;
    platform::Ref<platform::Label> labelView_;
    bool selected_ = false;
};
