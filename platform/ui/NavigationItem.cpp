/*
 * Holds a navigation level's title and bar button items, and reports each change through one
 * handler. changed() copies the handler before calling it, so the handler may replace or clear
 * itself meanwhile. hold() moves a bar button item's change handler to this item, so a button
 * change also counts as a change of the item.
 */
#include "platform/ui/NavigationItem.h"

namespace platform {

Ref<NavigationItem> NavigationItem::itemWithTitle(std::string title) {
    Ref<NavigationItem> item = make<NavigationItem>();
    item->title_ = std::move(title);
    return item;
}

void NavigationItem::changed() {
    if (changed_) {
        auto handler = changed_;
        handler();
    }
}

void NavigationItem::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    changed();
}

void NavigationItem::hold(Ref<BarButtonItem>& slot, BarButtonItem* item) {
    // The old button is detached unless it is the same one.
    if (slot && slot.get() != item) slot->setChangeHandler({});
    slot.reset(item);
    // A button enabled, disabled or retitled later is a change of the item, for the bar to show.
    if (item) {
        Weak<NavigationItem> self(this);
        // Captured weakly, avoiding the cycle item → button → handler → item.
        item->setChangeHandler([self] {
            if (Ref<NavigationItem> i = self.lock()) i->changed();
        });
    }
    changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    hold(left_, item);
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    hold(right_, item);
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item) {
    hold(back_, item);
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

} // namespace platform
