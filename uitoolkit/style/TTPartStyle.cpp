/*
 * The factory links the next style first, then takes the name and the owned sub-chain; drawPart
 * does nothing when that sub-chain is null.
 */
#include "uitoolkit/style/TTPartStyle.h"

platform::Ref<TTPartStyle> TTPartStyle::styleWithName(std::string name, TTStyle* style, TTStyle* next) {
    auto part = platform::make<TTPartStyle>();
    part->initWithNext(next);
    part->name_ = std::move(name);
    part->style_.reset(style);
    return part;
}

void TTPartStyle::draw(TTStyleContext* context) {
    TTStyle::draw(context);
}

void TTPartStyle::drawPart(TTStyleContext* context) {
    if (style_) style_->draw(context);
}
