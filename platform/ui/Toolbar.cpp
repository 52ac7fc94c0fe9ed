/*
 * Lays a toolbar's items out in a row. Each layout removes the views it added last time, sums the
 * fixed widths and the gaps, and splits what is left of the width evenly among the flexible
 * spaces. It then places each item's custom or generated view, centred vertically. views_ stays
 * index-aligned with items_ by holding null for spaces. Each item gets a change handler, holding
 * the bar only weakly, that asks for a new layout. Handlers are cleared when items are replaced or
 * the bar is destroyed.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kEndMargin = 6;
constexpr float kSpacing = 8;
} // namespace

Toolbar::Toolbar() = default;

// Detaches the handlers, so items that outlive the bar no longer call into it.
Toolbar::~Toolbar() {
    for (auto& item : items_)
        item->setChangeHandler({});
}

bool Toolbar::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    return true;
}

void Toolbar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    // Only the black translucent style lets what lies behind show through, so every other style is
    // opaque.
    setOpaque(style != BarStyle::BlackTranslucent);
    setNeedsLayout();
    setNeedsDisplay();
}

void Toolbar::setItems(const std::vector<Ref<BarButtonItem>>& items, bool) {
    // Old items lose their handler first, so an item that has been removed no longer triggers
    // layouts of this bar.
    for (auto& item : items_)
        item->setChangeHandler({});
    items_ = items;
    Weak<Toolbar> bar(this);
    for (auto& item : items_)
        item->setChangeHandler([bar] {
            if (Ref<Toolbar> b = bar.lock()) b->setNeedsLayout();
        });
    setNeedsLayout();
}

BarButtonItem* Toolbar::itemWithTag(int tag) const {
    for (const auto& item : items_)
        if (item->tag() == tag) return item.get();
    return nullptr;
}

void Toolbar::replaceItemWithTag(int tag, BarButtonItem* item) {
    if (!item) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->tag() != tag) continue;
        std::vector<Ref<BarButtonItem>> items = items_;
        // Goes through setItems on a copy, so the new item gets a handler and the old one loses
        // its own.
        items[i].reset(item);
        setItems(items);
        return;
    }
}

void Toolbar::setTintColor(Color* color) {
    tintColor_.reset(color);
    setNeedsDisplay();
}

Size Toolbar::sizeThatFits(Size size) const {
    return Size{size.width, kHeight};
}

void Toolbar::layoutSubviews() {
    for (auto& view : views_)
        if (view && view->superview() == this) view->removeFromSuperview();
    views_.clear();
    Rect b = bounds();
    float fixed = 0;
    int flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        BarButtonItem* item = items_[i].get();
        if (item->isFlexibleSpace())
            ++flexible;
        else
            fixed += item->widthInBar();
        bool spaceHere = item->isSpace();
        bool spaceNext = i + 1 < items_.size() && items_[i + 1]->isSpace();
        // A gap is added only between two neighbours that are both items, not spaces.
        if (i + 1 < items_.size() && !spaceHere && !spaceNext) fixed += kSpacing;
    }
    // With a width of 320, items of 50 and 50 and a flexible space between them: fixed is 100 (no
    // gaps beside the space), room is 320-12-100=208, and the second item starts at 6+50+208=264,
    // ending 6 points from the edge.
    float room = b.size.width - 2 * kEndMargin - fixed;
    // When the items overfill the bar, room is negative and flexible spaces get 0 rather than a
    // negative width.
    float share = flexible ? std::max(0.0f, room / flexible) : 0;
    float x = b.origin.x + kEndMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        BarButtonItem* item = items_[i].get();
        Ref<View> view;
        float width = item->isFlexibleSpace() ? share : item->widthInBar();
        if (!item->isSpace()) {
            if (View* custom = item->customView())
                view.reset(custom);
            else
                view = BarButtonItemView::viewForItem(item, barStyle_, b.size.height);
            Size s = view->frame().size;
            view->setFrame(Rect{{std::round(x), b.origin.y + std::round((b.size.height - s.height) / 2)}, s});
            addSubview(view.get());
        }
        // Spaces push a null view to keep itemViews in the same order as the items.
        views_.push_back(view);
        x += width;
        bool spaceNext = i + 1 < items_.size() && items_[i + 1]->isSpace();
        if (!item->isSpace() && !spaceNext) x += kSpacing;
    }
}

void Toolbar::drawRect(Rect) {
    drawBarBackground(bounds(), barStyle_, tintColor_.get());
}

} // namespace platform
