/*
 * Builds a section header view from a title and lays its one label out inside it, starting
 * kTitleLeft from the left edge. The label's colours, shadow and font come from the global style
 * sheet through the cell helpers, with fallbacks wherever the sheet gives no value.
 */
#include "uitoolkit/ui/TTTableHeaderView.h"

#include "uitoolkit/ui/TTTableViewCell.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace {

constexpr float kTitleLeft = 12;

} // namespace

bool TTTableHeaderView::initWithTitle(const std::string& title) {
    if (!initWithFrame(platform::Rect{})) return false;
    setBackgroundColor(platform::Color::clearColor().get());
    setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("tableHeader").get());

    label_ = platform::makeView<platform::Label>(platform::Rect{});
    label_->setText(title);
    label_->setBackgroundColor(platform::Color::clearColor().get());
    platform::Ref<platform::Color> textColor = ttCellColor(&TTDefaultStyleSheet::tableHeaderTextColor);
    // With no header text colour in the sheet, the title takes the sheet's link text colour
    // instead.
    if (!textColor) textColor = ttCellColor(&TTDefaultStyleSheet::linkTextColor);
    label_->setTextColor(textColor.get());
    platform::Ref<platform::Color> shadowColor = ttCellColor(&TTDefaultStyleSheet::tableHeaderShadowColor);
    // A missing shadow colour becomes clear, so no shadow is drawn.
    label_->setShadowColor(shadowColor ? shadowColor.get() : platform::Color::clearColor().get());
    // The offset is set only when the global sheet is a TTDefaultStyleSheet; with any other sheet
    // the label keeps its own offset.
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
        label_->setShadowOffset(sheet->tableHeaderShadowOffset());
    label_->setFont(ttCellFont(&TTDefaultStyleSheet::tableHeaderPlainFont).get());
    addSubview(label_.get());
    return true;
}

void TTTableHeaderView::layoutSubviews() {
    TTView::layoutSubviews();
    label_->setFrame(platform::Rect{{kTitleLeft, 0}, {::width(this), ::height(this)}});
}
