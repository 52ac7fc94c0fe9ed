// A style: one drawing step of a chain. Drawing a chain hands one TTStyleContext from style to style; each
// paints something and usually narrows the context before passing it on. Measuring works the same way,
// each style adding what it needs to a size. A style owns the rest of its chain (`next`).
//
// Styles are immutable in practice once a style sheet handed them out (sheets cache and share them).
// Main thread only, inside drawing and layout passes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gradient.h"

class TTStyleContext;

class TTStyle : public platform::Object {
public:
    TTStyle() = default;
    // Keeps `next` (may be null).
    virtual bool initWithNext(TTStyle* next);
    bool init() { return initWithNext(nullptr); }

    TTStyle* next() const { return next_.get(); }
    void setNext(TTStyle* next) { next_.reset(next); }
    // Sets `next` and answers the receiver, so a chain can be written in one expression.
    TTStyle* next(TTStyle* next);

    // Draws this style, then the rest of the chain. The base draws nothing itself.
    virtual void draw(TTStyleContext* context);
    // The size the chain needs around content of `size`; the base passes it on unchanged.
    virtual platform::Size addToSize(platform::Size size, TTStyleContext* context);
    // The insets the chain needs inside a box of `size`; the base passes them on unchanged.
    virtual platform::EdgeInsets addToInsets(platform::EdgeInsets insets, platform::Size size);

    // The first part style of the chain, from the receiver on, named `name`; null when none is.
    TTStyle* styleForPart(std::string_view name);
    // The first style of the chain, from the receiver on, of class S or a subclass; null when none is.
    template <class S> S* firstStyleOfClass() {
        for (TTStyle* s = this; s; s = s->next())
            if (auto* found = dynamic_cast<S*>(s)) return found;
        return nullptr;
    }
    // Appends `style` at the end of the chain.
    void addStyle(TTStyle* style);

    // A gradient of the first `count` colours (fewer when fewer are given), spread evenly or at
    // `locations` (`count` values, or null). A missing colour is a transparent black stop.
    platform::Ref<platform::Gradient>
    newGradientWithColors(const std::vector<platform::Ref<platform::Color>>& colors, size_t count) const;
    platform::Ref<platform::Gradient>
    newGradientWithColors(const std::vector<platform::Ref<platform::Color>>& colors, const float* locations,
                          size_t count) const;

private:
    platform::Ref<TTStyle> next_;
};
