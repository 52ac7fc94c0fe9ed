/*
 * Draws a centred row of page dots from style-sheet styles and steps the current page on taps. The
 * normal and selected styles are looked up lazily and cached until the dot style name changes.
 * dotGeometry reads the dot size and the box margins from the normal style, and both sizing and
 * drawing use it.
 */
#include "uitoolkit/ui/TTPageControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/Touch.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleSheet.h"

using platform::Rect;
using platform::Ref;
using platform::Size;

TTPageControl::~TTPageControl() = default;

bool TTPageControl::initWithFrame(Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    setBackgroundColor(platform::Color::clearColor().get());
    dotStyle_ = "pageDot:";
    return true;
}

void TTPageControl::setNumberOfPages(int pages) {
    if (pages == numberOfPages_) return;
    numberOfPages_ = pages;
    setNeedsDisplay();
}

void TTPageControl::setCurrentPage(int page) {
    if (page == currentPage_) return;
    currentPage_ = page;
    setNeedsDisplay();
}

void TTPageControl::setDotStyle(std::string name) {
    if (name == dotStyle_) return;
    dotStyle_ = std::move(name);
    // Dropping both caches makes the next lookups use the new name.
    normalDotStyle_ = nullptr;
    currentDotStyle_ = nullptr;
}

TTStyle* TTPageControl::normalDotStyle() {
    if (!normalDotStyle_)
        normalDotStyle_ =
            TTStyleSheet::globalStyleSheet()->styleWithSelector(dotStyle_, platform::ControlStateNormal);
    return normalDotStyle_.get();
}

TTStyle* TTPageControl::currentDotStyle() {
    if (!currentDotStyle_)
        currentDotStyle_ =
            TTStyleSheet::globalStyleSheet()->styleWithSelector(dotStyle_, platform::ControlStateSelected);
    return currentDotStyle_.get();
}

TTPageControl::DotGeometry TTPageControl::dotGeometry() {
    DotGeometry geometry;
    TTStyle* style = normalDotStyle();
    // Without a normal style the geometry is all zeros.
    if (!style) return geometry;
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    // The dot size is what the style adds to an empty size.
    geometry.size = style->addToSize(Size{}, context.get());
    if (auto* box = style->firstStyleOfClass<TTBoxStyle>()) {
        geometry.left = box->margin().left;
        geometry.right = box->margin().right;
    }
    return geometry;
}

Size TTPageControl::sizeThatFits(Size) const {
    // The cached styles are made on first use, which does not change what the control shows.
    DotGeometry dot = const_cast<TTPageControl*>(this)->dotGeometry();
    int n = std::max(numberOfPages_, 0);
    // Example: 3 dots 6 wide with left and right margins of 5 give 3*6 + 2*10 = 38; margins count
    // only between dots.
    float width = n == 0 ? 0 : n * dot.size.width + (n - 1) * (dot.left + dot.right);
    return Size{width, dot.size.height};
}

void TTPageControl::drawRect(Rect) {
    int n = numberOfPages_;
    if (n <= 1 && !hidesForSinglePage_) return;
    DotGeometry dot = dotGeometry();
    // Same width as sizeThatFits: n slots of dot plus both margins, less one pair; for the example
    // above, 3*16 - 10 = 38.
    float total = n * (dot.size.width + dot.left + dot.right) - (dot.left + dot.right);
    Size own = bounds().size;
    float y = std::round(own.height * 0.5f - dot.size.height * 0.5f);
    // x starts half the row left of the centre; each dot adds its left margin before it and its
    // width plus right margin after it.
    float x = std::round(own.width * 0.5f - total * 0.5f);
    // Both kept for the pass: a style sheet reloading while they draw cannot drop them.
    Ref<TTStyle> normal(normalDotStyle()), current(currentDotStyle());
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    for (int i = 0; i < n; ++i) {
        x += dot.left;
        Rect frame = platform::makeRect(x, y, dot.size.width, dot.size.height);
        context->setFrame(frame);
        context->setContentFrame(frame);
        // A missing style leaves that dot's slot empty, but x still advances past it.
        if (TTStyle* style = i == currentPage_ ? current.get() : normal.get()) style->draw(context.get());
        x += dot.size.width + dot.right;
    }
}

void TTPageControl::touchesEnded(const platform::TouchSet& touches, platform::Event* event) {
    // Keeps the control alive while the actions it sends run.
    Ref<TTPageControl> keep(this);
    platform::Touch* touch = touches.anyObject();
    float width = bounds().size.width;
    // A tap counts only while tracking, with a touch, a positive width and at least one page; the
    // base handler runs in every case.
    if (isTracking() && touch && width > 0 && numberOfPages_ > 0) {
        platform::Point p = touch->locationInView(this);
        if (platform::rectContainsPoint(bounds(), p)) {
            // One page back or on, by the half tapped; a fraction of the width would reach only two pages.
            int page = p.x < width / 2 ? currentPage_ - 1 : currentPage_ + 1;
            // Clamped so that a tap beyond either end stays on the first or last page. The
            // value-changed event is sent even when the page did not change.
            setCurrentPage(std::clamp(page, 0, numberOfPages_ - 1));
            sendActionsForControlEvents(platform::ControlEventValueChanged);
        }
    }
    Control::touchesEnded(touches, event);
}
