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

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    left_.reset(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    right_.reset(item);
    changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item) {
    back_.reset(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

} // namespace platform
