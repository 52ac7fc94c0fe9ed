// A named sub-chain carried inside a chain: drawing the chain passes over it, and a view that wants the
// part (a button's image, say) finds it with `styleForPart` and draws it with `drawPart`.
#pragma once

#include <string>

#include "uitoolkit/style/TTStyle.h"

class TTPartStyle : public TTStyle {
public:
    static platform::Ref<TTPartStyle> styleWithName(std::string name, TTStyle* style, TTStyle* next);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Owned; may be null.
    TTStyle* style() const { return style_.get(); }
    void setStyle(TTStyle* style) { style_.reset(style); }

    // Draws nothing of the part; only the rest of the chain.
    void draw(TTStyleContext* context) override;
    // Draws the part's own chain.
    void drawPart(TTStyleContext* context);

private:
    std::string name_;
    platform::Ref<TTStyle> style_;
};
