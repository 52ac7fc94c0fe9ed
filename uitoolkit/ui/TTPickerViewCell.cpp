/*
 * Builds the token view: a clear, tail-truncating label inset 8 points at the sides and 3 at the
 * top and bottom. Its colours come from the global style sheet when that sheet is a
 * TTDefaultStyleSheet, and its look comes from the "pickerCell:" style for the normal or selected
 * state.
 */
#include "uitoolkit/ui/TTPickerViewCell.h"

#include <algorithm>

#include "platform/ui/Control.h"
#include "platform/ui/Text.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyleSheet.h"

using namespace platform;

bool TTPickerViewCell::initWithFrame(Rect frame) {
    if (!TTView::initWithFrame(frame)) return false;
    labelView_ = makeView<Label>(Rect{});
    labelView_->setBackgroundColor(Color::clearColor().get());
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet())) {
        // Each colour is set only when the sheet gives one; otherwise the label keeps its own.
        if (Ref<Color> color = sheet->textColor()) labelView_->setTextColor(color.get());
        if (Ref<Color> color = sheet->highlightedTextColor())
            labelView_->setHighlightedTextColor(color.get());
    }
    labelView_->setLineBreakMode(LineBreakModeTailTruncation);
    addSubview(labelView_.get());
    setBackgroundColor(Color::clearColor().get());
    // Runs the normal-state style lookup, so the cell has a style before it is ever selected.
    setSelected(false);
    return true;
}

void TTPickerViewCell::setLabel(std::string label) {
    labelView_->setText(std::move(label));
    setNeedsLayout();
}

void TTPickerViewCell::setFont(Font* font) {
    labelView_->setFont(font);
    setNeedsLayout();
}

void TTPickerViewCell::setSelected(bool selected) {
    selected_ = selected;
    labelView_->setHighlighted(selected);
    if (TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet())
        setStyle(sheet->styleWithSelector("pickerCell:", selected ? ControlStateSelected : ControlStateNormal)
                     .get());
    setNeedsDisplay();
}

Size TTPickerViewCell::sizeThatFits(Size size) const {
    (void)size;
    Size text = sizeWithFont(labelView_->text(), labelView_->font());
    // For example, text 100 by 18 points gives 116 by 24; text 300 points wide is capped at 250.
    return {std::min(text.width + 16, kMaxWidth), text.height + 6};
}

void TTPickerViewCell::layoutSubviews() {
    TTView::layoutSubviews();
    Rect b = bounds();
    // Matches the padding added in sizeThatFits, so the label fills the cell minus 8 and 3 points.
    labelView_->setFrame(makeRect(8, 3, b.size.width - 16, b.size.height - 6));
}
