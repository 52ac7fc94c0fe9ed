/*
 * Keeps a stack of navigation items and lays out the top one: a centred bold title label, a left
 * view (the item's left button, else a back button built from the level below) and a right view.
 * Each item on the bar gets a change handler that marks the bar for layout, and the handler is
 * cleared whenever the item leaves the bar or the bar goes away. layoutSubviews rebuilds the
 * button views on every pass, so pushes, pops and item changes only call setNeedsLayout. The back
 * button targets the bar itself, and backPressed asks the delegate before popping.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Exception.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {
constexpr float kMargin = 5;   // between the bar's ends and its buttons
constexpr float kTitleGap = 8; // between the buttons and the title
const std::string kNoTitle;
} // namespace

NavigationBar::NavigationBar() = default;

// Detaches every item still on the bar, so items that outlive it no longer carry its callback.
NavigationBar::~NavigationBar() {
    for (auto& item : items_)
        item->setChangeHandler({});
}

bool NavigationBar::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // The title label exists only after initWithFrame; layoutSubviews uses it without a check.
    titleLabel_ = makeView<Label>(Rect{});
    titleLabel_->setFont(Font::boldSystemFontOfSize(20).get());
    titleLabel_->setTextColor(Color::whiteColor().get());
    titleLabel_->setShadowColor(Color::colorWithWhite(0, 0.5f).get());
    titleLabel_->setShadowOffset(Size{0, -1});
    titleLabel_->setTextAlignment(TextAlignmentCenter);
    titleLabel_->setLineBreakMode(LineBreakModeTailTruncation);
    titleLabel_->setOpaque(false);
    addSubview(titleLabel_.get());
    setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    return true;
}

void NavigationBar::setTintColor(Color* tint) {
    tintColor_.reset(tint);
    setNeedsDisplay();
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    // Only the black translucent style is non-opaque, so whatever lies beneath shows through.
    setOpaque(style != BarStyle::BlackTranslucent);
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::watch(NavigationItem* item) {
    // Captured weakly: the bar holds the item, so a strong capture would form a cycle bar → item →
    // handler → bar.
    Weak<NavigationBar> bar(this);
    item->setChangeHandler([bar] {
        if (Ref<NavigationBar> b = bar.lock()) b->setNeedsLayout();
    });
}

void NavigationBar::setItems(const std::vector<Ref<NavigationItem>>& items, bool) {
    // Old handlers are cleared first; items kept in the new list get a fresh handler from watch
    // below.
    for (auto& item : items_)
        item->setChangeHandler({});
    items_ = items;
    for (auto& item : items_)
        watch(item.get());
    setNeedsLayout();
}

void NavigationBar::pushNavigationItem(NavigationItem* item, bool) {
    PLATFORM_ASSERT(item, "pushNavigationItem: the item must be non-null");
    PLATFORM_ASSERT(std::none_of(items_.begin(), items_.end(), [item](auto& i) { return i.get() == item; }),
                    "pushNavigationItem: the item is on the bar already");
    items_.emplace_back(item);
    watch(item);
    setNeedsLayout();
}

Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool) {
    // The bottom item is never popped: with zero or one item nothing changes and null is answered.
    if (items_.size() < 2) return nullptr;
    Ref<NavigationItem> popped = items_.back();
    items_.pop_back();
    popped->setChangeHandler({});
    setNeedsLayout();
    return popped;
}

const std::string& NavigationBar::shownTitle() const {
    // A static empty string keeps the returned reference valid when there is no label.
    return titleLabel_ ? titleLabel_->text() : kNoTitle;
}

void NavigationBar::backPressed(Object*) {
    // Holds the bar for the whole call, whatever the delegate does to what holds it.
    Ref<NavigationBar> keep(this);
    NavigationItem* top = topItem();
    if (!top || items_.size() < 2) return;
    if (Ref<NavigationBarDelegate> delegate = delegate_.lock()) {
        // A delegate answering false pops by its own means; with no delegate the bar pops its own
        // item.
        if (!delegate->navigationBarShouldPopItem(this, top)) return;
    }
    popNavigationItemAnimated(true);
}

Size NavigationBar::sizeThatFits(Size size) const {
    // The proposed width is kept; the height is always kHeight.
    return Size{size.width, kHeight};
}

void NavigationBar::layoutSubviews() {
    // The buttons of the item shown before go; custom views belong to their items.
    for (Ref<View>* view : {&left_, &right_}) {
        // Only removed while still a subview of the bar, so a view since moved elsewhere stays
        // where it is.
        if (*view && (*view)->superview() == this) (*view)->removeFromSuperview();
        *view = nullptr;
    }
    // A fresh back button item is made on each pass that needs one.
    backItem_ = nullptr;
    Rect b = bounds();
    NavigationItem* top = topItem();
    // Set before the early return, so an empty bar shows no title.
    titleLabel_->setText(top ? top->title() : std::string());
    if (!top) return;
    auto viewFor = [&](BarButtonItem* item) -> Ref<View> {
        if (View* custom = item->customView()) return Ref<View>(custom);
        return BarButtonItemView::viewForItem(item, barStyle_, b.size.height);
    };
    if (BarButtonItem* left = top->leftBarButtonItem()) {
        left_ = viewFor(left);
    } else if (NavigationItem* below = backItem(); below && !top->hidesBackButton()) {
        std::string title = below->backBarButtonItem() ? below->backBarButtonItem()->title() : below->title();
        // E.g. a level below with an empty title and no back item gives a button titled "Back".
        if (title.empty()) title = "Back";
        backItem_ = BarButtonItem::itemWithTitle(title, BarButtonItemStyle::Bordered, this,
                                                 SEL(NavigationBar, backPressed));
        left_ = BarButtonItemView::viewForItem(backItem_.get(), barStyle_, b.size.height);
    }
    if (BarButtonItem* right = top->rightBarButtonItem()) right_ = viewFor(right);
    // These edges move inward as each button is placed, and bound the title's room.
    float leftEdge = b.origin.x + kMargin, rightEdge = rectMaxX(b) - kMargin;
    if (left_) {
        Size s = left_->frame().size;
        // Centred vertically and rounded: a 30-point button on a 44-point bar sits 7 points down.
        left_->setFrame(Rect{{leftEdge, b.origin.y + std::round((b.size.height - s.height) / 2)}, s});
        addSubview(left_.get());
        leftEdge += s.width + kTitleGap;
    }
    if (right_) {
        Size s = right_->frame().size;
        right_->setFrame(
            Rect{{rightEdge - s.width, b.origin.y + std::round((b.size.height - s.height) / 2)}, s});
        addSubview(right_.get());
        rightEdge -= s.width + kTitleGap;
    }
    // The title is centred on the bar while it fits between the buttons, else in the room left.
    float lineHeight = titleLabel_->font()->lineHeight();
    // Using the larger side keeps the title centred on the whole bar. E.g. width 320, a 50-point
    // left button only: leftEdge 63, rightEdge 315, inset 63, so the title spans x 63 with width
    // 194.
    float inset = std::max(leftEdge - b.origin.x, rectMaxX(b) - rightEdge);
    Rect title{{b.origin.x + inset, b.origin.y + std::round((b.size.height - lineHeight) / 2)},
               {std::max(0.0f, b.size.width - 2 * inset), lineHeight}};
    float textWidth = titleLabel_->sizeThatFits(Size{kTextUnlimited, lineHeight}).width;
    // Text wider than the centred room takes all the room between the buttons instead: in the
    // example above, x 63 and width 252.
    if (textWidth > title.size.width)
        title = Rect{{leftEdge, title.origin.y}, {std::max(0.0f, rightEdge - leftEdge), lineHeight}};
    titleLabel_->setFrame(title);
}

void NavigationBar::drawRect(Rect) {
    // A null tint draws the style's own background.
    drawBarBackground(bounds(), barStyle_, tintColor_.get());
}

} // namespace platform
