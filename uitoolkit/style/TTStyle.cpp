/*
 * Runs the singly linked chain that each style owns through its next reference, passing draw, size
 * and inset passes down it. It also finds styles in the chain by part name or class, and builds
 * gradients for subclasses.
 */
#include "uitoolkit/style/TTStyle.h"

#include <algorithm>

#include "uitoolkit/style/TTPartStyle.h"

bool TTStyle::initWithNext(TTStyle* next) {
    next_.reset(next);
    return true;
}

TTStyle* TTStyle::next(TTStyle* next) {
    next_.reset(next);
    return this;
}

void TTStyle::draw(TTStyleContext* context) {
    if (next_) next_->draw(context);
}

platform::Size TTStyle::addToSize(platform::Size size, TTStyleContext* context) {
    return next_ ? next_->addToSize(size, context) : size;
}

platform::EdgeInsets TTStyle::addToInsets(platform::EdgeInsets insets, platform::Size size) {
    return next_ ? next_->addToInsets(insets, size) : insets;
}

TTStyle* TTStyle::styleForPart(std::string_view name) {
    for (TTStyle* s = this; s; s = s->next()) {
        auto* part = dynamic_cast<TTPartStyle*>(s);
        if (part && part->name() == name) return part;
    }
    return nullptr;
}

void TTStyle::addStyle(TTStyle* style) {
    TTStyle* last = this;
    // Walks to the last style first, so appending takes time proportional to the chain's length.
    while (last->next())
        last = last->next();
    last->setNext(style);
}

platform::Ref<platform::Gradient>
TTStyle::newGradientWithColors(const std::vector<platform::Ref<platform::Color>>& colors,
                               size_t count) const {
    return newGradientWithColors(colors, nullptr, count);
}

platform::Ref<platform::Gradient>
TTStyle::newGradientWithColors(const std::vector<platform::Ref<platform::Color>>& colors,
                               const float* locations, size_t count) const {
    // Clamps count to the colours given: asking for 5 of 3 colours uses 3, and locations must then
    // hold at least that many values.
    count = std::min(count, colors.size());
    std::vector<platform::Ref<platform::Color>> used(colors.begin(), colors.begin() + count);
    std::vector<float> at =
        locations ? std::vector<float>(locations, locations + count) : std::vector<float>{};
    return platform::Gradient::gradientWithColors(used, at);
}
