/*
 * Paints a view through its style chain and places its subviews through its layout. drawRect
 * builds a style context over the bounds with this view as delegate, runs the chain, and draws the
 * view's own content only if no style did. sizeThatFits asks the same chain how much it adds to a
 * zero size.
 */
#include "uitoolkit/ui/TTView.h"

#include "uitoolkit/style/TTStyleContext.h"

TTView::~TTView() = default;

bool TTView::initWithFrame(platform::Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // Redraw makes the platform call drawRect again when the bounds change, instead of stretching
    // the last drawing.
    setContentMode(platform::ViewContentMode::Redraw);
    return true;
}

void TTView::setStyle(TTStyle* style) {
    // Setting the style that is already kept does nothing, so no redisplay is asked for.
    if (style == style_.get()) return;
    style_.reset(style);
    setNeedsDisplay();
}

void TTView::drawContent(platform::Rect) {}

void TTView::drawRect(platform::Rect) {
    platform::Rect bounds = this->bounds();
    if (!style_) {
        drawContent(bounds);
        return;
    }
    platform::Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(this);
    context->setFrame(bounds);
    context->setContentFrame(bounds);
    // The chain may drop this view's style (a style sheet reloading, say) while it draws.
    platform::Ref<TTStyle> style = style_;
    style->draw(context.get());
    // didDrawContent is true only if a style in the chain drew the content; otherwise the own
    // content is drawn after the chain, on top of it.
    if (!context->didDrawContent()) drawContent(bounds);
}

platform::Size TTView::sizeThatFits(platform::Size) const {
    if (!style_) return platform::Size{};
    platform::Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(const_cast<TTView*>(this));
    context->setFont(nullptr);
    return style_->addToSize(platform::Size{}, context.get());
}

void TTView::layoutSubviews() {
    if (!layout_) return;
    // Held locally so the layout stays alive while it runs, even if it replaces this view's
    // layout.
    platform::Ref<TTLayout> layout = layout_;
    // A copy, so a layout that reorders subviews cannot invalidate the walk.
    std::vector<platform::Ref<platform::View>> subviews = this->subviews();
    layout->layoutSubviews(subviews, this);
}
