// The toolkit's base view: paints itself with a style chain (TTStyle) and hands the placement of its
// subviews to an optional layout (TTLayout). Without a style it draws only its own content
// (`drawContent`). Main thread only.
#pragma once

#include "platform/ui/View.h"
#include "uitoolkit/style/TTLayout.h"
#include "uitoolkit/style/TTStyle.h"

class TTView : public platform::View {
public:
    ~TTView() override;
    // The platform's initialisation, then the redraw-on-resize content mode.
    bool initWithFrame(platform::Rect frame) override;

    // The first style of the chain; kept. A different style asks for a redisplay.
    TTStyle* style() const { return style_.get(); }
    virtual void setStyle(TTStyle* style);
    // Kept; changing it neither lays out nor redraws.
    TTLayout* layout() const { return layout_.get(); }
    void setLayout(TTLayout* layout) { layout_.reset(layout); }

    // The view's own content, in `rect` (the bounds). Empty here.
    virtual void drawContent(platform::Rect rect);
    // Draws the style chain over the bounds, then the own content unless a style of the chain drew it.
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }
    // What the style chain adds to a zero size; zero without a style. `size` is not used.
    platform::Size sizeThatFits(platform::Size size) const override;
    // Hands the subviews to the layout, when there is one.
    void layoutSubviews() override;

private:
    platform::Ref<TTStyle> style_;
    platform::Ref<TTLayout> layout_;
};
